// The one decimal reader under each caller's rule: protocol fields, the
// increment in seconds, the console's leading number and the tool's arguments.
#include <gtest/gtest.h>

#include <climits>

#include "ui/number_field.h"

namespace {

// The expected result of one read; consumed is how far the caller's pointer moves. In the refused
// cases below both value and consumed stay 0.
struct FieldCase {
  const char* text;
  int ok;
  int value;
  int consumed;
};

// Takes the reader as a function pointer, so both field readers are held to the same contract:
// success flag, value and pointer position.
void expect_fields(int (*read)(const char**, int*), const FieldCase* begin, const FieldCase* end) {
  for (const FieldCase* c = begin; c != end; ++c) {
    const char* text = c->text;
    int value = 0;
    EXPECT_EQ(read(&text, &value), c->ok) << '"' << c->text << '"';
    EXPECT_EQ(value, c->value) << '"' << c->text << '"';
    EXPECT_EQ(text - c->text, c->consumed) << '"' << c->text << '"';
  }
}

// A number must end at a blank or the end of the text, so 7x and 5.5 are refused whole. Leading
// blanks count as consumed: two spaces and -12 make 5, and the next field is left. Values too
// large for an int stop at its limits, with the digits still consumed.
TEST(NumberFields, ReadLikeTheInterfaceSendsThem) {
  const FieldCase cases[] = {
      {"7", 1, 7, 1},           {"  -12 5", 1, -12, 5}, {"+5\n", 1, 5, 2},
      {"", 0, 0, 0},            {"   ", 0, 0, 0},       {"x", 0, 0, 0},
      {"7x", 0, 0, 0},          {"-", 0, 0, 0},         {"99999999999", 1, INT_MAX, 11},
      {"-99999999999", 1, INT_MIN, 12},                 {"5.5", 0, 0, 0},
      {"\v7", 0, 0, 0},         {"+-5", 0, 0, 0},       {"\t-0\t", 1, 0, 3},
  };
  expect_fields(read_number, std::begin(cases), std::end(cases));
}

// Rounding is to the nearest millisecond: 1.2345 s is 1234.5 ms and gives 1235, while 0.9996 s
// carries over to 1000. Digits may be missing on one side of the point but not on both, and a
// comma is refused.
TEST(NumberFields, SecondsReadAsRoundedMilliseconds) {
  const FieldCase cases[] = {
      {"0.1", 1, 100, 3},         {" .5", 1, 500, 3},          {"12", 1, 12000, 2},
      {"5.", 1, 5000, 2},         {"+0.25", 1, 250, 5},        {"1.2345", 1, 1235, 6},
      {"0.0004", 1, 0, 6},        {"0.9996", 1, 1000, 6},      {"-0.5 x", 1, -500, 4},
      {"99999999.9", 1, INT_MAX, 10},                          {"-99999999999", 1, INT_MIN, 12},
      {".", 0, 0, 0},             {"1.2.3", 0, 0, 0},          {"0,1", 0, 0, 0},
      {"0.1x", 0, 0, 0},          {"", 0, 0, 0},               {"-", 0, 0, 0},
  };
  expect_fields(read_seconds_as_ms, std::begin(cases), std::end(cases));
}

// More lenient than the field readers: text after the digits is ignored, and an answer without a
// number reads as 0, which can't be told from a typed 0.
TEST(NumberFields, ConsoleAnswersReadTheLeadingNumber) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"5", 5},       {"12ABC", 12},  {"  -3", -3},          {"ABC", 0},
                        {"", 0},        {"\v\f+8", 8},  {"- 5", 0},            {"5.9", 5},
                        {"99999999999", INT_MAX},       {"-99999999999", INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(leading_number(c.text), c.value) << '"' << c.text << '"';
}

// Digits only, with no sign or blanks, and both ends of the range are allowed. Nine digits are
// accepted and ten refused, even when leading zeros keep the value small; a refusal leaves value
// alone.
TEST(NumberFields, ToolArgumentsAreWholeNumbersInRange) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {{"0", true, 0},          {"63", true, 63},   {"007", true, 7},
                        {"64", false, 0},        {"", false, 0},     {"-1", false, 0},
                        {"+5", false, 0},        {" 5", false, 0},   {"5 ", false, 0},
                        {"1e3", false, 0},       {"000000005", true, 5},
                        {"0000000005", false, 0}};
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(read_whole_number(c.text, 0, 63, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
