// The xboard protocol, version 2.
#pragma once

// A protocol line holds 254 characters and its line end.
constexpr int PROTOCOL_LINE_SIZE = 256;

// The interface's clocks, as the protocol loop keeps them; xboard_loop
// starts them at 0 and "new" leaves them alone.
extern int session_moves;
extern int moves_base;
extern int increment_ms;
extern int own_time_ms;
extern int opponent_time_ms;

// Reads one decimal number field (blanks, sign, digits, then a blank or the
// end) from *text and moves *text past it; the value is held to the int
// range. Returns 0, leaving *value alone, when there is no such field.
int read_number(const char** text, int* value);

// Sets move_time_ms and moves_to_go for the engine's next move from the clocks.
void compute_move_time();

// Obeys one protocol line (with or without its line end). Returns 1 when the
// command may have changed the position or who is to move for the engine.
int xboard_command(char* line);

void xboard_loop();
