// Helper threads: started for one search, stopped and joined at its end.
#include "search/threads.h"

#include <mutex>
#include <system_error>

#include "search/search_context.h"

// Runs a search's helper threads and gathers what they find. The SearchHelpers constructor starts
// run_helper on copies of the root; helpers publish node counts at poll points and their deepest
// completed iteration under a mutex, and the destructor stops and joins them. stop_search ends the
// search in all threads.
int search_threads = 1;
std::atomic<int> stop_search;

namespace {

// One helper's published counts, on a cache line of its own: each helper
// writes its line at every poll point.
struct alignas(64) PublishedCounts {
  std::atomic<long> nodes;
  std::atomic<long> qnodes;
};
PublishedCounts published[MAX_SEARCH_THREADS];

// The threads searching each iteration depth now.
std::atomic<int> searching_depth[MAX_PLY + 1];

std::mutex deepest_mutex;
CompletedIteration deepest;

void publish_counts() {
  PublishedCounts& mine = published[search.helper_index];
  mine.nodes.store(search.nodes, std::memory_order_relaxed);
  mine.qnodes.store(search.qnodes, std::memory_order_relaxed);
}

void run_helper(HelperSearch helper_search, const Position* root, int index, int legal_moves,
                int max_depth) {
  pos = *root;
  search.helper_index = index;
  helper_search(legal_moves, max_depth);
  // Adds the nodes searched since the last poll point, so the totals are whole once the thread is
  // joined.
  publish_counts();
}

}  // namespace

NodeCounts helper_node_counts() {
  NodeCounts total = {0, 0};
  for (int k = 1; k < MAX_SEARCH_THREADS; ++k) {
    total.nodes += published[k].nodes.load(std::memory_order_relaxed);
    total.qnodes += published[k].qnodes.load(std::memory_order_relaxed);
  }
  return total;
}

int helper_poll() {
  publish_counts();
  return stop_search;
}

IterationMark::IterationMark(int depth) : depth_(depth) { ++searching_depth[depth_]; }

IterationMark::~IterationMark() { --searching_depth[depth_]; }

// The caller's own mark is not yet counted here. With 4 threads, a depth that 2 already search is
// skipped (2 * 2 >= 4); max_depth is returned however crowded it is.
int helper_iteration_depth(int depth, int max_depth) {
  while (depth < max_depth && searching_depth[depth] * 2 >= search_threads) ++depth;
  return depth;
}

void helper_iteration_done(int depth, int max_depth, const RootResult& result) {
  std::lock_guard<std::mutex> hold(deepest_mutex);
  // At equal depth the first result stays.
  if (depth <= deepest.depth) return;
  deepest = {depth, result};
  if (depth >= max_depth) stop_search = 1;
}

CompletedIteration deepest_helper_iteration() {
  std::lock_guard<std::mutex> hold(deepest_mutex);
  return deepest;
}

void clear_helper_counts() {
  for (PublishedCounts& counts : published) {
    counts.nodes.store(0, std::memory_order_relaxed);
    counts.qnodes.store(0, std::memory_order_relaxed);
  }
}

SearchHelpers::SearchHelpers(HelperSearch helper_search, int legal_moves,
                             SearchReporter& reporter) {
  // Cleared before the early return, so that a search without helpers cannot pick up the previous
  // search's result.
  deepest.depth = 0;
  if (search_threads <= 1) return;
  // The main thread makes moves on pos while helpers may still be starting, so they copy from this
  // unchanging snapshot.
  root_ = std::make_unique<Position>(pos);
  threads_.reserve(static_cast<std::size_t>(search_threads - 1));
  for (int k = 1; k < search_threads; ++k) {
    try {
      threads_.emplace_back(run_helper, helper_search, root_.get(), k, legal_moves,
                            search.max_depth);
    } catch (const std::system_error&) {
      break;
    }
  }
  const int running = static_cast<int>(threads_.size()) + 1;
  if (running < search_threads) reporter.threads_short(running, search_threads);
}

SearchHelpers::~SearchHelpers() {
  if (threads_.empty()) return;
  // Helpers do not watch the clock, so without this the joins could wait until they reach the
  // depth limit.
  stop_search = 1;
  for (std::thread& helper : threads_) helper.join();
}
