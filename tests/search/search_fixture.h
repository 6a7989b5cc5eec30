// Positions for the search tests: set from a FEN record with the ordering
// tables and stop flag that earlier searches left behind cleared, searched to a
// depth limit with no time limit by a listener that records what it is told.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "position_fixture.h"
#include "search/alpha_beta.h"
#include "search/search_context.h"
#include "search/root.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "ui/setup.h"

// Records the depths of the root moves and the thinking lines; stops the
// search at the poll given by stop_after_polls (never when negative).
struct RecordingReporter final : SearchReporter {
  std::vector<int> root_move_depths;
  std::vector<int> thinking_depths;
  int polls = 0;
  int stop_after_polls = -1;
  void thinking(const Thinking& line) override { thinking_depths.push_back(line.depth); }
  void root_move_started(int depth, int) override { root_move_depths.push_back(depth); }
  bool should_stop(PollPoint) override { return ++polls == stop_after_polls; }
};

// The limits of the next test search: the depth set_position was given.
inline SearchLimits& test_limits() {
  static SearchLimits limits{};
  return limits;
}

inline void set_position(const char* fen, int depth_limit = 64) {
  static bool tables = false;
  if (!tables) {
    new_game();
    tables = true;
  }
  setup_position(fen);
  std::memset(&search.ordering, 0, sizeof search.ordering);
  search.history_max = 0;
  stop_search = 0;
  test_limits() = {depth_limit, NO_TIME_LIMIT_MS, 20};
  fixed_clock_ms = -1;
  // Nodes searched without a root search see these limits and this listener.
  static RecordingReporter quiet;
  start_search_clock(test_limits(), quiet);
}

// One search with the test limits; the chosen move is played.
inline SearchResult search_and_play(SearchReporter& reporter) {
  SearchResult result = root_search(test_limits(), reporter);
  if (result.outcome == SearchOutcome::MOVE_CHOSEN) make_move(result.move_index);
  return result;
}

inline SearchResult search_and_play() {
  RecordingReporter reporter;
  return search_and_play(reporter);
}

// Index in this ply's list of the move from -> to ("e2e4"), or -1.
inline int find_move(const char* text) {
  int from = square_of(text);
  int to = square_of(text + 2);
  generate_moves();
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i)
    if (pos.move_stack[i].from == from && pos.move_stack[i].to == to) return i;
  return -1;
}

inline void play(const char* text) {
  int i = find_move(text);
  ASSERT_GE(i, 0) << text;
  make_move(i);
}

// The last move of the game as coordinates.
inline std::string last_move() {
  const UndoRecord& r = pos.undo_stack[pos.game_ply - 1];
  return move_text({r.from, r.to, r.captured, r.promotion, r.castle, r.ep_victim, 0});
}
