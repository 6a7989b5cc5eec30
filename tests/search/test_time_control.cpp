#include <gtest/gtest.h>

#include <climits>

#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/root.h"
#include "search/time_control.h"
#include "search_fixture.h"

namespace {

class SearchPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    set_position("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    move_time_ms = 10000;
    search_start_ms = 50000;
    soft_deadline_ms = search_start_ms + move_time_ms;
    first_root_move = 0;
    new_game_marker = 0;
  }
  void TearDown() override {
    drain_input();
    fixed_clock_ms = -1;
    xboard_mode = 0;
    stop_search = 0;
  }
  // Polls at elapsed milliseconds since the start; the flag agrees with the answer.
  static int poll(int variant, long elapsed_ms) {
    fixed_clock_ms = search_start_ms + elapsed_ms;
    stop_search = 0;
    int stop = search_poll(variant);
    EXPECT_EQ(stop, stop_search);
    return stop;
  }
};

TEST_F(SearchPoll, BestMoveStopsAtTheSoftDeadline) {
  first_root_move = 1;
  for (int variant : {POLL_ALPHA_BETA, POLL_QUIESCENCE}) {
    EXPECT_EQ(poll(variant, 9999), 0);
    EXPECT_EQ(poll(variant, 10000), 1);
  }
}

TEST_F(SearchPoll, OtherMovesMayUseASecondMoveTime) {
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 20000), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 20001), 1);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 19999), 0);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 20000), 1);
}

TEST_F(SearchPoll, NearTheTimeControlEveryMoveStopsAtTheSoftDeadline) {
  moves_to_go = 5;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 0);
  moves_to_go = 4;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 9999), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 1);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 10000), 1);
}

TEST_F(SearchPoll, ProtocolInputStopsBothVariantsExceptAfterNew) {
  xboard_mode = 1;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 0);
  type_input("quit\n");
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 1);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 1);
  new_game_marker = 1;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 0);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 0);
  EXPECT_EQ(drain_input(), "quit\n");
}

TEST_F(SearchPoll, ConsoleKeystrokeStopsOnlyAlphaBeta) {
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 0);
  type_input("k");
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 1);
  EXPECT_EQ(std::getchar(), 'k');
}

const char* const MIDDLEGAME = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

// One search of the middlegame with the given input typed before it starts.
long search_with_input(const char* typed, int protocol, int marker) {
  set_position(MIDDLEGAME, 9);
  xboard_mode = protocol;
  new_game_marker = marker;
  if (*typed) type_input(typed);
  testing::internal::CaptureStdout();
  root_search();
  testing::internal::GetCapturedStdout();
  xboard_mode = 0;
  return nodes;
}

TEST(SearchInput, KeystrokeEndsAConsoleSearchAtTheNextPoll) {
  long full = search_with_input("", 0, 0);
  ASSERT_GT(full, 3 * POLL_INTERVAL);
  long cut = search_with_input("x", 0, 0);
  EXPECT_LT(cut, POLL_INTERVAL + 200);
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(drain_input(), "x");
}

TEST(SearchInput, FirstSearchAfterNewIgnoresProtocolInput) {
  long full = search_with_input("", 1, 0);
  EXPECT_EQ(search_with_input("go\n", 1, 2), full);
  EXPECT_EQ(new_game_marker, 1);
  EXPECT_EQ(drain_input(), "go\n");
  EXPECT_LT(search_with_input("go\n", 1, 0), full);
  EXPECT_EQ(new_game_marker, 0);
  EXPECT_EQ(drain_input(), "go\n");
}

// With the clock standing still, only the move time decides whether the first
// iteration starts: not once 60 % of it (in whole milliseconds) has passed.
TEST(SearchInput, NoIterationStartsAfterSixtyPercentOfTheMoveTime) {
  const struct {
    int move_time_ms;
    bool searched;
  } cases[] = {{0, false}, {1, false}, {2, true}, {INT_MAX, true}};
  for (const auto& c : cases) {
    set_position("4r1k1/8/8/8/3q4/8/4N3/4K3 w - - 0 1", 6);
    fixed_clock_ms = 1000;
    move_time_ms = c.move_time_ms;
    xboard_mode = 1;
    testing::internal::CaptureStdout();
    root_search();
    // The pinned knight's capture heads the list; the king's step is played.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "move e1f1  \n");
    EXPECT_EQ(nodes > 0, c.searched) << c.move_time_ms;
    xboard_mode = 0;
    fixed_clock_ms = -1;
  }
}

}  // namespace
