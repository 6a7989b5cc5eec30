#include <gtest/gtest.h>

#include "search/root.h"
#include "search/time_manager.h"
#include "search_fixture.h"

namespace {

// With the clock standing still, an eighth of a move time of 4 ms has passed at
// once (4 / 8 = 0) while 60 % of it has not (2 ms): only the recapture rule can
// end the search before its depth limit, and it looks first before iteration 8.
TEST(EasyRecapture, TakingBackTheSamePieceEndsTheSearchBeforeIterationEight) {
  const struct {
    const char* fen;
    const char* before;  // the opponent's move just before the search
    int move_time_ms;
    int last_iteration;
  } cases[] = {
      {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d8", 4, 8},     // queen for queen
      {"3qk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d8", 100, 11},  // an eighth is 12 ms
      {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d8", 4, 8},     // rook for rook
      {"3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d8", 4, 11},    // a rook taken, a queen taken back
  };
  for (const auto& c : cases) {
    set_position(c.fen, 10);
    play(c.before);
    fixed_clock_ms = 1000;
    test_limits().move_time_ms = c.move_time_ms;
    search_and_play();
    fixed_clock_ms = -1;
    EXPECT_EQ(last_move(), "e8d8") << c.fen << " " << c.move_time_ms;
    EXPECT_EQ(search.iteration_depth, c.last_iteration) << c.fen << " " << c.move_time_ms;
  }
}

}  // namespace
