// One character at a time, so that nothing past the line is taken from the
// input: the searches look at what is still waiting there.
#include "ui/line_reader.h"

#include <cstdio>

#include "ui/console.h"

LineRead read_line(char* buffer, int size, LineEnd line_end, InputEnd input_end) {
  int capacity = size - (line_end == LineEnd::KEEP ? 2 : 1);
  int length = 0;
  bool too_long = false;
  for (;;) {
    int c = std::getchar();
    if (c == EOF) {
      if (length > 0 || too_long) break;
      if (input_end == InputEnd::QUIT_PROGRAM) quit_program();
      buffer[0] = 0;
      return LineRead::END_OF_INPUT;
    }
    if (c == '\n') {
      if (line_end == LineEnd::KEEP) buffer[length++] = '\n';
      break;
    }
    if (length < capacity)
      buffer[length++] = static_cast<char>(c);
    else
      too_long = true;
  }
  buffer[length] = 0;
  return too_long ? LineRead::TOO_LONG : LineRead::LINE;
}

const char* next_word(const char* text, char* word, int size) {
  while (*text && is_blank(*text)) ++text;
  int length = 0;
  for (; *text && !is_blank(*text); ++text)
    if (word && length < size - 1) word[length++] = *text;
  if (word) word[length] = 0;
  return text;
}
