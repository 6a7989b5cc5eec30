/*
 * Changes the shared game position and settings for the console and protocol loops: it starts
 * games, hands the move over, takes moves back and starts the engine's search from the position
 * they leave.
 */
#include "ui/session.h"

#include "board/make_move.h"

const char* const VERSION_TEXT = "1.08b QZ";

void start_new_game() {
  start_search_settings();
  new_game();
  engine_side = BLACK;
  // Counts down with the searches: the first one that can start makes it 1, the next 0.
  new_game_marker = 2;
  test_mode = 0;
  force_mode = 0;
}

void give_move_to(Side side) {
  if (pos.side_to_move == side) return;
  pos.side_to_move = side;
  // Swaps one side's term for the other's in a single step. Without the early return above, the
  // key would change while the side stayed.
  pos.position_key ^= zobrist_side[WHITE] ^ zobrist_side[BLACK];
}

void take_back(int plies) {
  for (int i = 0; i < plies; i++) unmake_move();
  pos.search_ply = 0;
}

SearchResult search_game_position(SearchReporter& reporter) {
  // A search that cannot start does not count as the game's first.
  if (!game_history_full()) new_game_marker = new_game_marker == 2 ? 1 : 0;
  return root_search(game_search_limits(), reporter);
}
