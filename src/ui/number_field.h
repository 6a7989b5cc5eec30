// Decimal numbers as the console, the protocols and the developer tool read
// them. One reader does the work; each caller keeps its own rule for what may
// stand around the number.
#pragma once

// A sign, then digits, with up to `decimals` places after a point when
// decimals > 0 (the value then counts in units of 10^-decimals, the place
// after the last rounding it). The value is held to the int range; digits is
// 0 when there were none, and end points past what was read.
struct DecimalRead {
  int value;
  int digits;
  const char* end;
};
DecimalRead read_decimal(const char* text, int decimals);

// Protocol fields: blanks, a sign, digits, then a blank or the end. Moves
// *text past the field; returns 0, leaving both alone, when there is no such
// field.
int read_number(const char** text, int* value);

// The same for seconds with decimals ("0.1", ".5", "12") read as milliseconds
// rounded to the nearest one.
int read_seconds_as_ms(const char** text, int* ms);

// The number at the start of a text, as text-to-integer conversion reads it
// (white space, sign, digits; 0 when there are none), held to the int range.
int leading_number(const char* text);

// A text that is all digits, at most nine, with a value in [low, high];
// false for anything else.
bool read_whole_number(const char* text, int low, int high, int& value);
