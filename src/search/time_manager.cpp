// How long one search may run, and the poll that ends it on time.
#include "search/time_manager.h"

#include <sys/time.h>

#include <algorithm>
#include <climits>

#include "search/search_context.h"
#include "search/threads.h"

std::int64_t fixed_clock_ms = -1;
SearchLimits search_limits;
std::int64_t search_start_ms;
std::int64_t soft_deadline_ms;
thread_local constinit int first_root_move = 0;

namespace {

SearchReporter* listener;
std::int64_t hard_deadline_ms;  // the bound no search passes

std::int64_t elapsed_ms() { return clock_ms() - search_start_ms; }

// Past the hard deadline every search stops. Past the soft deadline the best
// move's search is cut short at once, and so is any search near the time
// control; another move may use a second move time.
bool out_of_time(PollPoint point) {
  if (search_limits.ponder) return false;
  std::int64_t now = clock_ms();
  if (now >= hard_deadline_ms) return true;
  if (now < soft_deadline_ms) return false;
  if (first_root_move == 1 || search_limits.moves_to_go <= 4) return true;
  std::int64_t second_deadline_ms = soft_deadline_ms + search_limits.move_time_ms;
  now = clock_ms();
  return point == POLL_ALPHA_BETA ? now > second_deadline_ms : now >= second_deadline_ms;
}

// Every node the thinking lines count, quiescence's included.
bool out_of_nodes() {
  if (search_limits.node_limit <= 0) return false;
  const NodeCounts helpers = helper_node_counts();
  return search.nodes + search.qnodes + helpers.nodes + helpers.qnodes >= search_limits.node_limit;
}

}  // namespace

int clock_value(long long ms) { return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms); }

long long clock_share_ms(long long own_ms, long long opponent_ms, long long increment_ms, long long moves_left) {
  if (moves_left > 0) return moves_left == 1 ? own_ms / 2 : own_ms / (moves_left < 30 ? moves_left : 30);
  bool behind = own_ms < opponent_ms;
  if (increment_ms == 0) return behind ? own_ms / 40 : own_ms / 30;
  return increment_ms + (behind ? own_ms / 36 : own_ms / 26);
}

int clock_bound_ms(long long own_ms) {
  long long own = clock_value(own_ms);
  // A clock shorter than the reserve still gives a fifth of itself, enough for
  // the first iterations, rather than a move no search has looked at.
  return clock_value(std::min(own * 4 / 5, std::max(own - CLOCK_RESERVE_MS, own / 5)));
}

MoveBudget move_budget(const MoveClock& clock) {
  long long ms;
  long long to_go;
  if (clock.control_moves > 0) {
    // The control just reached: its whole clock over its moves.
    ms = clock.own_ms / clock.control_moves;
    to_go = clock.control_moves;
  } else {
    ms = clock_share_ms(clock.own_ms, clock.opponent_ms, clock.increment_ms, clock.moves_left);
    to_go = clock.moves_left > 0 ? clock.moves_left : 0;
  }
  return {clock_value(ms), clock_value(to_go), clock_bound_ms(clock.own_ms)};
}

std::int64_t clock_ms() {
  if (fixed_clock_ms >= 0) return fixed_clock_ms;
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void start_search_clock(const SearchLimits& limits, SearchReporter& reporter) {
  search_limits = limits;
  search.max_depth = limits.max_depth;
  listener = &reporter;
  stop_search = 0;
  clear_helper_counts();
  search_start_ms = clock_ms();
  soft_deadline_ms = search_start_ms + limits.move_time_ms;
  hard_deadline_ms = search_start_ms + limits.hard_limit_ms;
}

bool time_for_another_iteration(bool easy_recapture) {
  if (search_limits.ponder) return true;
  std::int64_t move_time_ms = search_limits.move_time_ms;
  if (elapsed_ms() >= move_time_ms * 60 / 100) return false;
  return !easy_recapture || elapsed_ms() < move_time_ms / 8;
}

void ponder_hit(const SearchLimits& limits) {
  search_limits = limits;
  search_limits.ponder = false;
  search.max_depth = limits.max_depth;
  soft_deadline_ms = search_start_ms + limits.move_time_ms;
  hard_deadline_ms = clock_ms() + limits.hard_limit_ms;
}

int search_poll(PollPoint point) {
  if (search.helper_index != 0) return helper_poll();
  if (out_of_time(point) || out_of_nodes() || listener->should_stop(point)) {
    stop_search = 1;
    return 1;
  }
  return 0;
}
