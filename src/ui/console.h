// The console dialogue: prompt, commands, level and help.
#pragma once

#include "board/position.h"

// The version text, also announced to a graphical interface.
extern const char* const VERSION_TEXT;

// A console line holds 79 characters, an answer to the level dialogue 19.
constexpr int COMMAND_BUFFER_SIZE = 80;
constexpr int LEVEL_BUFFER_SIZE = 20;

// Prints the prompt and reads one line into the buffer without its line end,
// upper-cased. Returns 0 for a line that did not fit (the whole line is then
// consumed and refused); at the end of input the program ends.
int read_command(const char* prompt, char* buffer, int size);

// The number at the start of a text, as text-to-integer conversion reads it
// (blanks, sign, digits; 0 when there are none), held to the int range.
int leading_number(const char* text);

void print_side_to_move();
void print_help();
void set_level();

// Hands the move to the given side, keeping the key's side term right.
void give_move_to(Side side);
// Takes back plies of the game; the game position is the search root again.
void take_back(int plies);

// Obeys one upper-cased console line; the level dialogue reads its answers
// from standard input.
void console_command(char* line);

// Releases the hash tables and ends the program with status 1.
[[noreturn]] void quit_program();
[[noreturn]] void console_loop();
