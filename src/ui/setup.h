// Setting a position from a FEN record or through edit mode.
#pragma once

void setup_position(const char* fen);
void edit_position();
