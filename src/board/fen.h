// Reading a position: a FEN record, or the placements of edit mode. The
// writing of a record is fen_text's.
#pragma once

#include "board/position.h"

// Sets the position from a FEN record and starts the game's history there.
// A castling letter counts only while that king and that rook are at home,
// an en-passant square only where a double step of the side that has just
// moved can have left it; the counters are not read. Returns nullptr when the
// record was taken, else why it was refused: the board then holds no position
// to play on, and the caller sets one.
const char* read_fen(const char* fen);

// Edit mode's steps: an empty board, pieces placed on it (PAWN .. KING for a
// piece letter in either case, else 0), then the counts and king squares
// taken from the board, with why it is no playable position for the side to
// move (nullptr when it is).
void clear_board();
int piece_code(char letter);
const char* recount_placed_position();

// An edited position: no piece counts as unmoved, there is no en-passant
// square, and the game's history starts there.
void settle_edited_position();
