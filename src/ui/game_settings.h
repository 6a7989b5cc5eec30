// The settings of the game in progress and the dialogue's mode flags; the
// console and the protocol loop change them, the search gets its limits.
#pragma once

#include "search/time_manager.h"

extern int move_time_ms;
extern int max_depth;
extern int moves_to_go;  // moves to the time control that move_time_ms is for
// The hard limit of the next move: the clock's bound or a fixed time per move
// (NO_TIME_LIMIT_MS when neither is set).
extern int move_limit_ms;
extern int engine_side;
extern int force_mode;
extern int xboard_mode;
extern int test_mode;  // set by the test suite: no side-to-move line after its moves

// 2 after a new game, 1 while the game's first search runs, 0 afterwards: the
// interface's commands that follow "new" must not cut that search short.
extern int new_game_marker;

// The search limits' start values: ten seconds a move, twenty moves to the
// control, no depth limit short of the deepest search.
void start_search_settings();

// The limits the settings give the engine's next search.
SearchLimits game_search_limits();
