// Time limits of one search and the poll that enforces them.
#include "search/time_control.h"

#include <sys/time.h>

#include "board/position.h"
#include "ui/input_poll.h"

std::int64_t fixed_clock_ms = -1;
std::int64_t search_start_ms;
std::int64_t soft_deadline_ms;
int first_root_move;
int stop_search;

std::int64_t clock_ms() {
  if (fixed_clock_ms >= 0) return fixed_clock_ms;
  timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

namespace {

// Past the soft deadline the best move's search is cut short at once, and so is
// any search near the time control; another move may use a second move time.
bool out_of_time(int variant) {
  if (clock_ms() < soft_deadline_ms) return false;
  if (first_root_move == 1 || moves_to_go <= 4) return true;
  std::int64_t hard_deadline_ms = soft_deadline_ms + move_time_ms;
  std::int64_t now = clock_ms();
  return variant == POLL_ALPHA_BETA ? now > hard_deadline_ms : now >= hard_deadline_ms;
}

// The first search after "new" ignores what the interface sends meanwhile.
bool input_waiting(int variant) {
  if (xboard_mode) return new_game_marker == 0 && input_pending();
  return variant == POLL_ALPHA_BETA && key_pressed();
}

}  // namespace

int search_poll(int variant) {
  if (out_of_time(variant) || input_waiting(variant)) {
    stop_search = 1;
    return 1;
  }
  return 0;
}
