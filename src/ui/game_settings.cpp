// The game settings, their start values and the limits they give a search.
#include "ui/game_settings.h"

#include "board/make_move.h"
#include "board/position.h"

int move_time_ms;
int max_depth;
int moves_to_go;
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

void start_new_game() {
  start_search_settings();
  new_game();
  engine_side = BLACK;
  new_game_marker = 2;
  test_mode = 0;
  force_mode = 0;
}

SearchLimits game_search_limits() { return {max_depth, move_time_ms, moves_to_go, move_limit_ms}; }

SearchResult search_game_position(SearchReporter& reporter) {
  // A search that cannot start does not count as the game's first.
  if (!game_history_full()) new_game_marker = new_game_marker == 2 ? 1 : 0;
  return root_search(game_search_limits(), reporter);
}
