// The clock and the periodic check that ends a search on time or on input.
#pragma once

#include <cstdint>

// Wall-clock milliseconds. While fixed_clock_ms is not negative the clock reads
// that value instead, so that tests can move time by hand; the engine never sets it.
extern std::int64_t fixed_clock_ms;
std::int64_t clock_ms();

extern std::int64_t search_start_ms;
extern std::int64_t soft_deadline_ms;
extern int first_root_move;  // 1 while entry 0 of the root list is searched
extern int stop_search;      // once set, every node unwinds

// The search polls when its node count reaches a multiple of this.
constexpr long POLL_INTERVAL = 8192;

// Alpha-beta nodes may run to twice the move time and look at keystrokes;
// quiescence nodes stop at that limit itself and only look at protocol input.
constexpr int POLL_ALPHA_BETA = 0;
constexpr int POLL_QUIESCENCE = 1;

// 1 when the search must stop (stop_search is then set), else 0.
int search_poll(int variant);
