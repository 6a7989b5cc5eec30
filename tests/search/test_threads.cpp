// Searches with helper threads: a legal move, every thread counted, and no
// helper left running once the search has answered, however it ended.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "search/threads.h"
#include "search_fixture.h"

namespace {

constexpr const char* MIDDLEGAME = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";

class ThreadedSearch : public ::testing::Test {
 protected:
  void TearDown() override { search_threads = 1; }

  // The helpers' counts no longer move: none of them searches on.
  static void expect_helpers_ended() {
    const NodeCounts at_end = helper_node_counts();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const NodeCounts later = helper_node_counts();
    EXPECT_EQ(later.nodes, at_end.nodes);
    EXPECT_EQ(later.qnodes, at_end.qnodes);
  }

  static bool legal(int move_index) {
    make_move(move_index);
    bool safe = king_safe_after_move();
    unmake_move();
    return safe;
  }
};

TEST_F(ThreadedSearch, FourThreadsChooseALegalMoveAndCountEveryThread) {
  set_position(MIDDLEGAME, 7);
  search_threads = 4;
  RecordingReporter reporter;
  SearchResult result = root_search(test_limits(), reporter);
  ASSERT_EQ(result.outcome, SearchOutcome::MOVE_CHOSEN);
  EXPECT_TRUE(legal(result.move_index));
  const NodeCounts helpers = helper_node_counts();
  EXPECT_GT(helpers.nodes, 0);
  EXPECT_EQ(search_statistics().nodes, search.nodes + helpers.nodes);
  expect_helpers_ended();
}

TEST_F(ThreadedSearch, AStopEndsEveryHelper) {
  for (int stop_after : {1, 3, 10}) {
    set_position(MIDDLEGAME);
    search_threads = 4;
    RecordingReporter reporter;
    reporter.stop_after_polls = stop_after;
    SearchResult result = root_search(test_limits(), reporter);
    EXPECT_EQ(reporter.polls, stop_after);
    ASSERT_EQ(result.outcome, SearchOutcome::MOVE_CHOSEN);
    EXPECT_TRUE(legal(result.move_index));
    expect_helpers_ended();
  }
}

// The node limit counts every thread's nodes, as the thinking lines do: the
// search ends within a poll interval of each thread past it (quiescence nodes
// come on top of the interval's alpha-beta nodes), not four times past it.
TEST_F(ThreadedSearch, TheNodeLimitCountsEveryThread) {
  constexpr long LIMIT = 400000;
  set_position(MIDDLEGAME);
  search_threads = 4;
  SearchLimits limits = test_limits();
  limits.node_limit = LIMIT;
  RecordingReporter reporter;
  ASSERT_EQ(root_search(limits, reporter).outcome, SearchOutcome::MOVE_CHOSEN);
  const SearchStatistics counted = search_statistics();
  const long total = counted.nodes + counted.qnodes;
  EXPECT_GE(total, LIMIT);
  EXPECT_LT(total, 2 * LIMIT);
  EXPECT_LT(search.nodes + search.qnodes, LIMIT);
}

TEST_F(ThreadedSearch, OneThreadHasNoHelper) {
  set_position(MIDDLEGAME, 5);
  search_threads = 4;
  search_and_play();
  set_position(MIDDLEGAME, 5);
  search_threads = 1;
  search_and_play();
  EXPECT_EQ(helper_node_counts().nodes, 0);
  EXPECT_EQ(helper_node_counts().qnodes, 0);
}

}  // namespace
