// The clock, the limits of one search and the periodic check that ends it on
// time or when its listener asks.
#pragma once

#include <cstdint>

#include "search/reporter.h"

// Milliseconds that stand for "no practical time limit".
constexpr int NO_TIME_LIMIT_MS = 33554432;

// What the search may spend: a depth and a move time, with the number of
// moves to the time control that the move time was computed for.
struct SearchLimits {
  int max_depth;
  int move_time_ms;
  int moves_to_go;
};

// Wall-clock milliseconds. While fixed_clock_ms is not negative the clock reads
// that value instead, so that tests can move time by hand; the engine never sets it.
extern std::int64_t fixed_clock_ms;
std::int64_t clock_ms();

extern SearchLimits search_limits;  // of the search in progress
extern std::int64_t search_start_ms;
extern std::int64_t soft_deadline_ms;
extern int first_root_move;  // 1 while entry 0 of the root list is searched
extern int stop_search;      // once set, every node unwinds

// Takes the limits and the listener of a search that starts now.
void start_search_clock(const SearchLimits& limits, SearchReporter& reporter);

// The search polls when its node count reaches a multiple of this.
constexpr long POLL_INTERVAL = 8192;

// Alpha-beta nodes may run to twice the move time; quiescence nodes stop at
// that limit itself. The listener is asked only when time is left.
// 1 when the search must stop (stop_search is then set), else 0.
int search_poll(PollPoint point);
