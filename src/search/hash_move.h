// The hash move as the move generator would write it, for a node that searches
// it before generating its list.
#pragma once

#include "board/movegen.h"

// True when the list the generator would write for the side to move holds the
// move hash as a plain move or capture (no promotion, castling or en passant)
// and scores it above every other move, with m set to that entry. False where
// any of that does not hold or is not worth telling: a hash entry can belong to
// another position, and a pawn of the side to move on its seventh rank may
// promote with a score above the hash move's.
bool generated_hash_move(MovePair hash, Move& m);
