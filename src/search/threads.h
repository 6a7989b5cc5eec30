// The helper threads of a parallel search. The main thread searches as it
// would alone; each helper searches the same root at the same time with its
// own position, ordering tables and pawn caches, and shares with the others
// only the hash tables and the stop flag: what one thread stores, the others
// find and cut off with. The main thread alone reads input, keeps the clock
// and chooses the move.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "board/movegen.h"
#include "board/position.h"
#include "search/reporter.h"

constexpr int MAX_SEARCH_THREADS = 64;

// Once set, every node of every search thread unwinds.
extern std::atomic<int> stop_search;

// Threads per search, the main one included: 1 searches alone. Set between
// searches only.
extern int search_threads;

// The alpha-beta and quiescence nodes of every helper of the search in
// progress, as they published them at their last poll point; once the search
// has ended, their whole counts.
struct NodeCounts {
  long nodes;
  long qnodes;
};
NodeCounts helper_node_counts();
// A new search starts with no helper nodes counted.
void clear_helper_counts();

// A helper's poll point: publishes its counts; 1 once the search stops.
int helper_poll();

// An iteration of any thread, counted at its depth while it runs.
class IterationMark {
 public:
  explicit IterationMark(int depth);
  ~IterationMark();
  IterationMark(const IterationMark&) = delete;
  IterationMark& operator=(const IterationMark&) = delete;

 private:
  int depth_;
};

// The depth a helper's next iteration searches, from depth on: a depth that
// half the threads already search is skipped, so that the helpers spread over
// the next depths and store their results ahead of the main thread.
int helper_iteration_depth(int depth, int max_depth);

// What an iteration ends with: the best root move, the reply its line
// expects and its score.
struct RootResult {
  Move best;
  MovePair reply;
  int score;
};

// A helper's completed iteration. The first helper to complete the depth
// limit stops the search.
void helper_iteration_done(int depth, int max_depth, const RootResult& result);

// The deepest iteration any helper completed in this search; depth 0 if none.
struct CompletedIteration {
  int depth;
  RootResult result;
};
CompletedIteration deepest_helper_iteration();

// What a helper thread runs, on its own copy of the root: the iterations of
// the root list's legal_moves moves up to max_depth.
using HelperSearch = void (*)(int legal_moves, int max_depth);

// Starts search_threads - 1 helpers on the root the main thread has set up (its
// root list generated and sorted) and, when it goes out of scope, stops them
// and waits for them: no helper outlives the search. A helper that cannot be
// started is told to the reporter, and the search goes on with the others.
class SearchHelpers {
 public:
  SearchHelpers(HelperSearch helper_search, int legal_moves, SearchReporter& reporter);
  ~SearchHelpers();
  SearchHelpers(const SearchHelpers&) = delete;
  SearchHelpers& operator=(const SearchHelpers&) = delete;

 private:
  std::unique_ptr<Position> root_;  // the position every helper copies as its own
  std::vector<std::thread> threads_;
};
