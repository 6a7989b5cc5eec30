// The console dialogue: prompt, commands, level and help.
#pragma once

#include "ui/line_reader.h"
#include "ui/session.h"

// A console line holds 79 characters, an answer to the level dialogue 19.
constexpr int COMMAND_BUFFER_SIZE = 80;
constexpr int LEVEL_BUFFER_SIZE = 20;

// Prints the prompt and reads one line into the buffer without its line end,
// upper-cased. A line that did not fit is consumed whole and refused; at the
// end of input the buffer is empty.
LineRead read_command(const char* prompt, char* buffer, int size);

void print_help();
// The level dialogue; END_OF_INPUT when the input ended before its answer.
SessionEnd set_level();

// Obeys one upper-cased console line; the level dialogue reads its answers
// from standard input. A protocol word runs that protocol's loop, whose end
// ends the console too.
SessionEnd console_command(char* line);

// Obeys console lines until a quit, a protocol's end or the end of input.
SessionEnd console_loop();
