// One clock rule for the xboard and UCI clocks.
#include "ui/clock_share.h"

#include <climits>

int clock_value(long long ms) { return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms); }

long long clock_share_ms(long long own_ms, long long opponent_ms, long long increment_ms, long long moves_left) {
  // The last move is a case of its own because dividing by 1 would spend the whole clock. With
  // 60000 ms and 40 moves left, the divisor stays 30 and gives 2000.
  if (moves_left > 0) return moves_left == 1 ? own_ms / 2 : own_ms / (moves_left < 30 ? moves_left : 30);
  bool behind = own_ms < opponent_ms;
  if (increment_ms == 0) return behind ? own_ms / 40 : own_ms / 30;
  return increment_ms + (behind ? own_ms / 36 : own_ms / 26);
}
