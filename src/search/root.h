// Iterative deepening at the root: one call plays one engine move.
#pragma once

extern int iteration_depth;

// Searches the game position for the side to move, prints the move and plays it;
// with no legal move it announces the end of the game and plays nothing.
void root_search();
