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
    limits_ = {64, 10000, 20};
    start();
    first_root_move = 0;
  }
  void TearDown() override {
    fixed_clock_ms = -1;
    stop_search = 0;
  }
  // A search that starts at 50000 ms with these limits.
  void start() {
    fixed_clock_ms = 50000;
    start_search_clock(limits_, listener_);
  }
  // Polls at elapsed milliseconds since the start; the flag agrees with the answer.
  static int poll(PollPoint point, long elapsed_ms) {
    fixed_clock_ms = search_start_ms + elapsed_ms;
    stop_search = 0;
    int stop = search_poll(point);
    EXPECT_EQ(stop, stop_search);
    return stop;
  }
  SearchLimits limits_{};
  RecordingReporter listener_;
};

TEST_F(SearchPoll, BestMoveStopsAtTheSoftDeadline) {
  first_root_move = 1;
  for (PollPoint point : {POLL_ALPHA_BETA, POLL_QUIESCENCE}) {
    EXPECT_EQ(poll(point, 9999), 0);
    EXPECT_EQ(poll(point, 10000), 1);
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
  limits_.moves_to_go = 5;
  start();
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 0);
  limits_.moves_to_go = 4;
  start();
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 9999), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 1);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 10000), 1);
}

// The listener is asked only while time is left, at either kind of poll.
TEST_F(SearchPoll, ListenerIsAskedOnlyWhileTimeIsLeft) {
  first_root_move = 1;
  listener_.stop_after_polls = 3;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 0);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 1);
  EXPECT_EQ(listener_.polls, 2);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 1);
  EXPECT_EQ(listener_.polls, 3);
}

// With the clock standing still, only the move time decides whether the first
// iteration starts: not once 60 % of it (in whole milliseconds) has passed.
TEST(SearchTime, NoIterationStartsAfterSixtyPercentOfTheMoveTime) {
  const struct {
    int move_time_ms;
    bool searched;
  } cases[] = {{0, false}, {1, false}, {2, true}, {INT_MAX, true}};
  for (const auto& c : cases) {
    set_position("4r1k1/8/8/8/3q4/8/4N3/4K3 w - - 0 1", 6);
    fixed_clock_ms = 1000;
    test_limits().move_time_ms = c.move_time_ms;
    search_and_play();
    // The pinned knight's capture heads the list; the king's step is played.
    EXPECT_EQ(last_move(), "e1f1");
    EXPECT_EQ(nodes > 0, c.searched) << c.move_time_ms;
    fixed_clock_ms = -1;
  }
}

}  // namespace
