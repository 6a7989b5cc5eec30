#include "ui/number_field.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "ui/line_reader.h"

namespace {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What stands after the number: a blank or the end of the text.
inline bool field_ends(const char* p) { return *p == 0 || is_blank(*p); }

}  // namespace

DecimalRead read_decimal(const char* text, int decimals) {
  const char* p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  int digits = 0;
  // The whole part stops growing past the int range, which it is held to anyway.
  long long whole = 0;
  for (; is_digit(*p); p++, digits++)
    if (whole <= INT_MAX) whole = whole * 10 + (*p - '0');
  long long fraction = 0;
  long long scale = 1;
  for (int place = 0; place < decimals; place++) scale *= 10;
  if (decimals > 0 && *p == '.') {
    // The place after the last one kept rounds it.
    int place = 0;
    for (p++; is_digit(*p); p++, digits++, place++) {
      if (place < decimals) fraction = fraction * 10 + (*p - '0');
      if (place == decimals && *p >= '5') fraction++;
    }
    for (; place < decimals; place++) fraction *= 10;
  }
  long long magnitude = whole * scale + fraction;
  long long number = negative ? -magnitude : magnitude;
  int value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
  return {value, digits, p};
}

// A protocol field with the given decimals, past its blanks.
static int read_field(const char** text, int decimals, int* value) {
  const char* p = *text;
  while (*p && is_blank(*p)) p++;
  DecimalRead read = read_decimal(p, decimals);
  if (read.digits == 0 || !field_ends(read.end)) return 0;
  *value = read.value;
  *text = read.end;
  return 1;
}

int read_number(const char** text, int* value) { return read_field(text, 0, value); }

int read_seconds_as_ms(const char** text, int* ms) { return read_field(text, 3, ms); }

int leading_number(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) text++;
  return read_decimal(text, 0).value;
}

bool read_whole_number(const char* text, int low, int high, int& value) {
  if (!is_digit(*text) || std::strlen(text) > 9) return false;
  DecimalRead read = read_decimal(text, 0);
  if (*read.end != 0 || read.value < low || read.value > high) return false;
  value = read.value;
  return true;
}
