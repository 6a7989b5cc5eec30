// Captures and promotions at the leaves, until the position is quiet.
#pragma once

#include "board/attacks.h"

// Fail-hard on captures; depth is 0 at the hand-over and falls by one per ply.
int quiescence(int alpha, int beta, int depth, CheckState check_state);
