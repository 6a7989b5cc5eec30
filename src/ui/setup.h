// Setting a position from a FEN record or through edit mode.
#pragma once

void setup_position(const char* fen);

// The same without the protocol message: 1 when the record was taken, 0 when it
// was refused and the start position set instead.
int try_setup_position(const char* fen);
// The same, saying why a record was refused (nullptr when it was taken).
const char* set_up_from_fen(const char* fen);
void edit_position();
