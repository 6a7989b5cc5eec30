// The alpha-beta search below the root.
#pragma once

#include "board/attacks.h"
#include "search/score.h"

extern long nodes;
extern long null_tried;
extern long null_cutoffs;

// Negamax score of the position for the side to move (search_ply >= 1).
int alpha_beta(int alpha, int beta, int depth, int null_allowed, CheckState check_state);
