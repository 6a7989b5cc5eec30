// Moves in algebraic notation: standard English SAN written for a game record
// ("Nbd7", "exd6", "O-O-O", "e8=Q+"), and moves read as a person types them,
// with English (K Q R B N) or Spanish (R D T A C) piece letters.
#pragma once

#include <vector>

#include "board/movegen.h"

// The longest SAN ("Qa1xb2+", "exd8=Q#") with its terminator.
constexpr int SAN_TEXT_SIZE = 8;

// The legal moves of the side to move, in the generator's order. Regenerates
// the current ply's list.
std::vector<Move> legal_moves();

// SAN of a legal move of the side to move, check and mate marks included.
// Regenerates the current ply's list, so m must be a copy.
char* san_text(Move m, char* buffer);

// Every legal move of the side to move that some reading of the text names.
// Letters may be of either case and a capital may stand for a file or for a
// piece (B: the b-file or a bishop, R: a Spanish king or an English rook);
// trailing check and annotation marks are ignored. A pawn's capture needs its
// x, a promotion its piece (=D, =Q, D, Q ...), and castling is written O-O or
// 0-0. Regenerates the current ply's list.
std::vector<Move> algebraic_candidates(const char* text);
