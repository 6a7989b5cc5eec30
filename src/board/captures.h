// Captures and queen promotions for the quiescence search.
#pragma once

#include "board/movegen.h"

// Plain captures take only men of kind lowest_victim or above (none when it is
// KING), in the order and with the scores the whole list would give them; a
// promoting pawn takes any man.
void generate_captures(const MoveOrdering& order, int lowest_victim = PAWN);
