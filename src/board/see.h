// Static exchange: what a capture wins once both sides have recaptured as long as it pays.
#pragma once

#include <cstdlib>

#include "board/movegen.h"
#include "board/position.h"

int static_exchange(int from, int to);

// The value on the exchange's scale of the cheapest piece of the side that
// takes on to, as the exchange finds its pieces once the piece on from has left: a
// lone king counts 2001. 0 when none does.
int cheapest_attacker(Side side, int from, int to);

// Whether the exchange's value is below zero. Most captures tell from the
// cheapest pieces that take on the square, without the exchange worked out.
inline bool exchange_loses(int from, int to) {
  const int victim = coarse_value[std::abs(pos.board[to])];
  const int attacker = coarse_value[std::abs(pos.board[from])];
  const int guard = cheapest_attacker(-pos.side_to_move, from, to);
  // Nothing takes back: the victim is won.
  if (guard == 0) return false;
  // Once the cheapest guard has taken back, whatever follows leaves the first
  // capture at most victim - attacker + guard.
  if (victim - attacker + guard < 0) return true;
  // With no second piece to take with, the exchange ends there.
  if (cheapest_attacker(pos.side_to_move, from, to) == 0) return victim < attacker;
  return static_exchange(from, to) < 0;
}
