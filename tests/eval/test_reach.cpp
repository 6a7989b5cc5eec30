// The reach of the pieces from the tables is the reach of a walk along the
// mailbox, for every piece of many positions.
#include "eval/reach.h"

#include <random>
#include <vector>

#include "board/make_move.h"
#include "eval_position.h"
#include "legal_moves.h"

namespace {

// The plain walk: empty squares up to the first occupied cell, border included.
template <int N>
Reach walked_reach(int sq, const int (&steps)[N]) {
  Reach reach = {0, 0};
  for (int step : steps)
    for (int t = sq + step; pos.board[t] == EMPTY; t += step) {
      ++reach.count;
      reach.centre += CENTRE_WEIGHT[t];
    }
  return reach;
}

// Empty knight targets, and the centre weight of all eight.
Reach stepped_reach(int sq) {
  Reach reach = {0, 0};
  for (int step : CAPTURE_KNIGHT_STEPS) {
    if (pos.board[sq + step] == EMPTY) ++reach.count;
    reach.centre += CENTRE_WEIGHT[sq + step];
  }
  return reach;
}

void expect_same_reach(const char* where) {
  for (int sq = A1; sq <= H8; ++sq) {
    if (pos.board[sq] == EMPTY || pos.board[sq] == OFF_BOARD) continue;
    const Reach tables[4] = {knight_reach(sq), bishop_reach(sq), rook_reach(sq), queen_reach(sq)};
    const Reach walks[4] = {stepped_reach(sq), walked_reach(sq, BISHOP_STEPS),
                            walked_reach(sq, ROOK_STEPS), walked_reach(sq, QUEEN_STEPS)};
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(tables[i].count, walks[i].count) << where << " square " << sq << " piece " << i;
      ASSERT_EQ(tables[i].centre, walks[i].centre) << where << " square " << sq << " piece " << i;
    }
  }
}

// Crowded and open boards, pieces on the edges and in the corners.
const char* const walk_starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "q3k2r/8/8/3B4/4b3/8/8/R2QK2B w - - 0 1",
    "7k/1Q6/8/8/8/8/6q1/K7 b - - 0 1",
};

class ReachTest : public EvalPosition {};

TEST_F(ReachTest, ReachFromTablesIsTheWalkedReach) {
  std::mt19937 random(20261223u);
  for (const char* fen : walk_starts) {
    for (int line = 0; line < 8; ++line) {
      setup_position(fen);
      walk_random_line(random, 40, [fen] { expect_same_reach(fen); });
    }
  }
}

}  // namespace
