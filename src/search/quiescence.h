// Captures and promotions at the leaves, until the position is quiet.
#pragma once

extern long qnodes;

// Fail-hard on captures; depth is 0 at the hand-over and falls by one per ply.
// check_state: 0 not in check, 1 in check, 2 not known yet.
int quiescence(int alpha, int beta, int depth, int check_state);
