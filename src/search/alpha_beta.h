// The alpha-beta search below the root.
#pragma once

#include "board/attacks.h"
#include "search/score.h"

// Negamax score of the position for the side to move (search_ply >= 1).
int alpha_beta(int alpha, int beta, int depth, int null_allowed, CheckState check_state);
