#include <gtest/gtest.h>

#include <climits>

#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/root.h"
#include "search/time_manager.h"
#include "search_fixture.h"

namespace {

TEST(ClockShare, SpreadsTheClockOverTheMovesToTheControl) {
  struct Case {
    long long own, opponent, increment, moves_left, expected;
  } cases[] = {
      {300000, 0, 0, 40, 10000},      // at most 30 moves ahead
      {300000, 0, 0, 10, 30000},      //
      {300000, 0, 0, 1, 150000},      // half of it for the last move
      {300000, 200000, 0, 0, 10000},  // sudden death, ahead
      {300000, 400000, 0, 0, 7500},   // behind
      {60000, 100000, 12000, 0, 12000 + 60000 / 36},
      {60000, 10000, 12000, 0, 12000 + 60000 / 26},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clock_share_ms(c.own, c.opponent, c.increment, c.moves_left), c.expected)
        << c.own << " " << c.moves_left;
}

// The bound no search passes: four fifths of the clock, 30 ms short of its
// end, a fifth of a clock shorter than that.
TEST(ClockBound, LeavesTheReserveOnEveryClock) {
  const struct {
    long long own, bound;
  } cases[] = {{-500, 0}, {0, 0}, {1, 0}, {10, 2}, {30, 6}, {37, 7}, {38, 8}, {50, 20},
               {150, 120}, {151, 120}, {500, 400}, {1390, 1112}, {60000, 48000}, {1LL << 40, INT_MAX * 4LL / 5}};
  for (const auto& c : cases) EXPECT_EQ(clock_bound_ms(c.own), c.bound) << c.own;
}

// Ordinary clocks keep their move time, and the bound leaves room for the
// second move time, so nothing changes for them: with an increment while the
// clock holds three of them or more, without one from 100 ms on.
TEST(MoveBudget, TheBoundBitesOnlyOnNearlyEmptyClocks) {
  for (long long increment : {0, 100, 500, 1000, 12000})
    for (long long own = 100; own <= 600000; own = own * 5 / 4 + 1) {
      if (increment > 0 && own < 3 * increment) continue;
      for (long long opponent : {own / 2, own * 2}) {
        MoveBudget budget = move_budget({own, opponent, increment, 0, 0});
        EXPECT_EQ(budget.move_time_ms, clock_share_ms(own, opponent, increment, 0));
        EXPECT_GE(budget.hard_limit_ms, 2LL * budget.move_time_ms) << own << " " << increment;
      }
    }
  const struct {
    MoveClock clock;
    int move_time, to_go, limit;
  } cases[] = {
      {{500, 500, 1000, 0, 0}, 1019, 0, 400},  // the clock below its increment is all there is
      {{10, 10, 100, 0, 0}, 100, 0, 2},
      {{300000, 0, 0, 40, 0}, 10000, 40, 240000},
      {{300000, 0, 0, 1, 0}, 150000, 1, 240000},
      {{300000, 0, 0, 0, 40}, 7500, 40, 240000},  // a new control of 40 moves starts
      {{-20, 100, 0, 0, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    MoveBudget budget = move_budget(c.clock);
    EXPECT_EQ(budget.move_time_ms, c.move_time) << c.clock.own_ms;
    EXPECT_EQ(budget.moves_to_go, c.to_go) << c.clock.own_ms;
    EXPECT_EQ(budget.hard_limit_ms, c.limit) << c.clock.own_ms;
  }
}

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

TEST_F(SearchPoll, NoSearchPassesTheHardLimit) {
  limits_.hard_limit_ms = 12000;
  start();
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 11999), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 12000), 1);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 12000), 1);
  limits_.hard_limit_ms = 400;  // inside the soft deadline, too
  start();
  EXPECT_EQ(poll(POLL_QUIESCENCE, 399), 0);
  EXPECT_EQ(poll(POLL_QUIESCENCE, 400), 1);
}

// The count the thinking lines give, quiescence nodes included.
TEST_F(SearchPoll, TheNodeLimitStopsAtAnyTime) {
  limits_.node_limit = 9000;
  start();
  search.nodes = 8192;
  search.qnodes = 807;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 0), 0);
  search.qnodes = 808;
  EXPECT_EQ(poll(POLL_QUIESCENCE, 0), 1);
  search.nodes = search.qnodes = 0;
}

// No time limit ends a ponder search. At ponderhit the move time counts from
// the start of the search, the hard limit (the engine's clock) from the hit.
TEST_F(SearchPoll, PonderingKeepsNoClockUntilPonderhit) {
  limits_.ponder = true;
  limits_.hard_limit_ms = 400;
  start();
  first_root_move = 1;
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 50000), 0);
  EXPECT_TRUE(time_for_another_iteration(true));
  fixed_clock_ms = search_start_ms + 1000;
  SearchLimits own = limits_;
  ponder_hit(own);
  EXPECT_FALSE(search_limits.ponder);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 1399), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 1400), 1);
  own.hard_limit_ms = NO_TIME_LIMIT_MS;
  fixed_clock_ms = search_start_ms + 1000;
  ponder_hit(own);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 9999), 0);
  EXPECT_EQ(poll(POLL_ALPHA_BETA, 10000), 1);
  fixed_clock_ms = search_start_ms + 6000;
  EXPECT_FALSE(time_for_another_iteration(false));
}

// Another iteration starts before 60 % of the move time, or an eighth of it
// for an easy recapture.
TEST_F(SearchPoll, AnotherIterationNeedsTimeLeft) {
  const struct {
    long elapsed;
    bool easy_recapture, another;
  } cases[] = {{0, false, true}, {5999, false, true}, {6000, false, false},
               {0, true, true},  {1249, true, true},  {1250, true, false}};
  for (const auto& c : cases) {
    fixed_clock_ms = search_start_ms + c.elapsed;
    EXPECT_EQ(time_for_another_iteration(c.easy_recapture), c.another) << c.elapsed << " " << c.easy_recapture;
  }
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
    EXPECT_EQ(search.nodes > 0, c.searched) << c.move_time_ms;
    fixed_clock_ms = -1;
  }
}

}  // namespace
