// Time management: the share of the clock one move may use, the bound no
// search passes, and the deadlines, node limit and iteration rules that end a
// search; the periodic check that enforces them.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "search/reporter.h"

// Milliseconds that stand for "no practical time limit".
constexpr int NO_TIME_LIMIT_MS = 33554432;

// What the search may spend: a depth and a move time, with the number of
// moves to the time control that the move time was computed for. The rest is
// beyond the game settings: a hard limit no search passes (the clock's bound
// or a fixed time per move), a node limit (0: none), a ponder search that no
// time limit ends until ponderhit, and the root moves it may choose from
// (none listed: all of them).
struct SearchLimits {
  int max_depth;
  int move_time_ms;
  int moves_to_go;
  int hard_limit_ms = NO_TIME_LIMIT_MS;
  long node_limit = 0;
  bool ponder = false;
  const Move* root_moves = nullptr;
  int root_move_count = 0;
};

// Held to 0 .. INT_MAX, so that no clock or move time ever wraps or runs backwards.
int clock_value(long long ms);

// Milliseconds for the next move. With moves_left > 0 (moves to the next time
// control) the clock is spread over them, at most 30 ahead and half of it for
// the last one; without a control, a share of the clock (plus the increment
// when there is one) that is smaller while the engine is behind the opponent.
long long clock_share_ms(long long own_ms, long long opponent_ms, long long increment_ms, long long moves_left);

// Never lose on time: with own_ms on the clock a search ends by four fifths of
// it and never closer than CLOCK_RESERVE_MS to its end, which leaves room for
// the interface's latency and the moves after this one; a clock below the
// reserve gives a fifth of itself. The increment comes only after the move,
// so it is no part of the clock here.
constexpr int CLOCK_RESERVE_MS = 30;
int clock_bound_ms(long long own_ms);

// A clock as an interface tells it before the engine's move: own and opponent
// time, the increment, the moves left to the next control (0: none), and, when
// a new control of that many moves starts with this move, control_moves.
struct MoveClock {
  long long own_ms;
  long long opponent_ms;
  long long increment_ms;
  long long moves_left;
  long long control_moves;
};

// The move time, the moves to the control it aims at (0 when the clock names
// none) and the hard limit for one move on that clock.
struct MoveBudget {
  int move_time_ms;
  int moves_to_go;
  int hard_limit_ms;
};
MoveBudget move_budget(const MoveClock& clock);

// Wall-clock milliseconds. While fixed_clock_ms is not negative the clock reads
// that value instead, so that tests can move time by hand; the engine never sets it.
extern std::int64_t fixed_clock_ms;
std::int64_t clock_ms();

extern SearchLimits search_limits;  // of the search in progress
extern std::int64_t search_start_ms;
extern std::int64_t soft_deadline_ms;
// 1 while entry 0 of the root list is searched, in this thread's search.
extern thread_local constinit int first_root_move;

// Takes the limits and the listener of a search that starts now.
void start_search_clock(const SearchLimits& limits, SearchReporter& reporter);

// Iterative deepening asks before each iteration: no new one starts once 60 %
// of the move time has passed, nor, when the best move is an easy recapture,
// once an eighth of it has. A ponder search always goes on.
bool time_for_another_iteration(bool easy_recapture);

// The opponent played the move a ponder search assumed: from now on the
// search keeps to the limits, the engine's own for this move. The move time
// counts from the start of the search, so that the thinking done on the
// opponent's time shortens this move; the hard limit counts from now, when
// the engine's clock started running.
void ponder_hit(const SearchLimits& limits);

// The search polls when its node count reaches a multiple of this.
constexpr long POLL_INTERVAL = 8192;

// The hard limit and the node limit stop any node. Past the soft deadline the
// best move's search stops, and so does any search near the time control;
// another root move may run to twice the move time (alpha-beta nodes past it,
// quiescence nodes at it). The listener is asked only when the search may go on.
// 1 when the search must stop (stop_search is then set), else 0. A helper
// thread only follows the main thread's stop.
int search_poll(PollPoint point);
