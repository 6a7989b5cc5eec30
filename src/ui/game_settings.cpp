// The game settings and their start values.
#include "ui/game_settings.h"

int move_time_ms;
int max_depth;
int moves_to_go;
// Starts without a limit, unlike its neighbours, which start at zero.
int move_limit_ms = NO_TIME_LIMIT_MS;
int engine_side;
int force_mode;
int xboard_mode;
int test_mode;
int new_game_marker;

void start_search_settings() {
  move_time_ms = 10000;
  max_depth = 64;
  moves_to_go = 20;
  move_limit_ms = NO_TIME_LIMIT_MS;
}

// The braces fill SearchLimits by position, so this order must follow the order of its fields.
SearchLimits game_search_limits() { return {max_depth, move_time_ms, moves_to_go, move_limit_ms}; }
