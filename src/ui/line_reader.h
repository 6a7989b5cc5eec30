// Lines of standard input for the console and the protocol loop.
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
