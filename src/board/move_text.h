// Squares and moves as text: the protocol's coordinates ("e7e8q") and the
// console's piece-letter form ("Pe7-e8D").
#pragma once

#include "board/movegen.h"

// Piece letters by magnitude (index 0 a blank): console and protocol notation.
inline constexpr const char* CONSOLE_LETTERS = " PCATDR";
inline constexpr const char* PROTOCOL_LETTERS = " pnbrqk";

// Buffers that hold the longest text of each type with its terminator.
constexpr int SQUARE_TEXT_SIZE = 3;
constexpr int COORDINATE_TEXT_SIZE = 6;
constexpr int CONSOLE_MOVE_TEXT_SIZE = 8;

// "e2"; "--" for a square off the board.
char* square_text(int square, char* buffer);
// From and to squares, then the promotion piece in lower case.
char* coordinate_text(const Move& m, char* buffer);
// The moving piece (read from the board, so before the move is made), its
// square, "x" for a capture or "-", the target and a promotion letter.
char* console_move_text(const Move& m, char* buffer);
