// What a node can tell of its list before generating it: the hash move as the
// move generator would write it, and whether a pawn may promote.
#pragma once

#include "board/movegen.h"

// True when the list the generator would write for the side to move gives as
// its first pick the ply's hash move or, where there is none, its
// principal-variation move, as a plain move or capture (no promotion,
// castling or en passant), with m set to that entry. False where any of that
// does not hold or is not worth telling: a hash entry can belong to another
// position, and a pawn of the side to move on its seventh rank may promote
// with a score above either move's.
bool generated_first_pick(const MoveOrdering& order, Move& m);

// A pawn of the side to move stands on its seventh rank.
bool mover_pawn_on_seventh();
