// What a node can tell of its list before generating it: the hash move as the
// move generator would write it, and whether a pawn may promote.
#pragma once

#include "board/movegen.h"

// True when the list the generator would write for the side to move holds the
// move hash as a plain move or capture (no promotion, castling or en passant)
// and scores it above every other move, with m set to that entry. False where
// any of that does not hold or is not worth telling: a hash entry can belong to
// another position, and a pawn of the side to move on its seventh rank may
// promote with a score above the hash move's.
bool generated_hash_move(MovePair hash, Move& m);

// A pawn of the side to move stands on its seventh rank.
bool mover_pawn_on_seventh();
