// Time limits of one search and the poll that enforces them.
#include "search/time_control.h"

#include <sys/time.h>

std::int64_t fixed_clock_ms = -1;
SearchLimits search_limits;
std::int64_t search_start_ms;
std::int64_t soft_deadline_ms;
int first_root_move;
int stop_search;

namespace {

SearchReporter* listener;

// Past the soft deadline the best move's search is cut short at once, and so is
// any search near the time control; another move may use a second move time.
bool out_of_time(PollPoint point) {
  if (clock_ms() < soft_deadline_ms) return false;
  if (first_root_move == 1 || search_limits.moves_to_go <= 4) return true;
  std::int64_t hard_deadline_ms = soft_deadline_ms + search_limits.move_time_ms;
  std::int64_t now = clock_ms();
  return point == POLL_ALPHA_BETA ? now > hard_deadline_ms : now >= hard_deadline_ms;
}

}  // namespace

std::int64_t clock_ms() {
  if (fixed_clock_ms >= 0) return fixed_clock_ms;
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void start_search_clock(const SearchLimits& limits, SearchReporter& reporter) {
  search_limits = limits;
  listener = &reporter;
  stop_search = 0;
  search_start_ms = clock_ms();
  soft_deadline_ms = search_start_ms + limits.move_time_ms;
}

int search_poll(PollPoint point) {
  if (out_of_time(point) || listener->should_stop(point)) {
    stop_search = 1;
    return 1;
  }
  return 0;
}
