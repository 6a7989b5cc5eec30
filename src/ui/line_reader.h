// Lines of standard input for the console and the protocol loops, and the
// words of a protocol line.
#pragma once

enum class LineRead { LINE, TOO_LONG, END_OF_INPUT };

// The protocol's lines keep their line end; the console's drop it.
enum class LineEnd { KEEP, DROP };

// At the end of input the console's dialogue ends the program; the protocol
// loop is told and returns.
enum class InputEnd { QUIT_PROGRAM, REPORT };

// Reads one line into a buffer of size bytes. A line too long for it is
// consumed whole, its start kept, and reported TOO_LONG; input that ends
// without a line end still gives its last line.
LineRead read_line(char* buffer, int size, LineEnd line_end, InputEnd input_end);

// The protocols split their lines at blanks, tabs and line ends.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Skips the blanks and the next word of text and returns what follows it. The
// word is copied into word (size bytes; a longer word is cut) when word is
// given; it is empty at the end of the text.
const char* next_word(const char* text, char* word, int size);
