// The share of the engine's clock that one move may use, the same for every
// protocol that sends clocks.
#pragma once

// Held to 0 .. INT_MAX, so that no clock or move time ever wraps or runs backwards.
int clock_value(long long ms);

// Milliseconds for the next move. With moves_left > 0 (moves to the next time
// control) the clock is spread over them, at most 30 ahead and half of it for
// the last one; without a control, a share of the clock (plus the increment
// when there is one) that is smaller while the engine is behind the opponent.
long long clock_share_ms(long long own_ms, long long opponent_ms, long long increment_ms, long long moves_left);
