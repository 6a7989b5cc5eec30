// Lines of standard input for the console and the protocol loops, and the
// words of a protocol line. Everything read from the descriptor waits here:
// the loops take whole lines, edit mode takes characters, and the searches'
// polls ask, without blocking, whether a whole line (or a key) has come.
#pragma once

#include <string>

enum class LineRead { LINE, TOO_LONG, END_OF_INPUT };

// The protocol's lines keep their line end; the console's drop it.
enum class LineEnd { KEEP, DROP };

// The longest line start kept; the rest of a longer line is dropped as it
// comes, so that a line that never ends costs no more memory than this.
constexpr int LONGEST_KEPT_LINE = 1 << 17;

// Reads one line into a buffer of size bytes, waiting for it. A line too long
// for it is consumed whole, its start kept, and reported TOO_LONG; input that
// ends without a line end still gives its last line. At the end of input the
// buffer is empty and the reader's caller decides what ends.
LineRead read_line(char* buffer, int size, LineEnd line_end);

// The next character of the input, waiting for a whole line; EOF at its end.
int read_char();

// Without blocking: true when a whole line, or the end of input, waits.
bool line_waiting();
// Without blocking: true when any character waits, a line's start among them.
bool char_waiting();

// Takes, without blocking, everything that waits (lines with their line ends,
// then the start of a line still coming) and forgets the end of input: the
// standard input can be replaced afterwards.
std::string take_waiting_input();

// The protocols split their lines at blanks, tabs and line ends.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips the blanks and the next word of text and returns what follows it. The
// word is copied into word (size bytes; a longer word is cut) when word is
// given; it is empty at the end of the text.
const char* next_word(const char* text, char* word, int size);
