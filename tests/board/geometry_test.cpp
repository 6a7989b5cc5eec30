#include "board/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "position_fixture.h"

namespace {

template <int N>
std::vector<int> sorted(const int (&steps)[N]) {
  std::vector<int> v(steps, steps + N);
  std::sort(v.begin(), v.end());
  return v;
}

// The two walking orders visit the same squares: only the order differs.
TEST(Geometry, CaptureOrderIsAPermutationOfTheGenerationOrder) {
  EXPECT_EQ(sorted(CAPTURE_KNIGHT_STEPS), sorted(KNIGHT_STEPS));
  EXPECT_EQ(sorted(CAPTURE_BISHOP_STEPS), sorted(BISHOP_STEPS));
  EXPECT_EQ(sorted(CAPTURE_ROOK_STEPS), sorted(ROOK_STEPS));
  EXPECT_EQ(sorted(CAPTURE_KING_STEPS), sorted(KING_STEPS));
  EXPECT_EQ(sorted(QUEEN_STEPS), sorted(KING_STEPS));
}

// A queen moves as a bishop, then as a rook.
TEST(Geometry, QueenStepsAreTheBishopsThenTheRooks) {
  std::vector<int> both(BISHOP_STEPS, BISHOP_STEPS + 4);
  both.insert(both.end(), ROOK_STEPS, ROOK_STEPS + 4);
  EXPECT_EQ(std::vector<int>(QUEEN_STEPS, QUEEN_STEPS + 8), both);
}

TEST(Geometry, RanksSeenFromEachSide) {
  struct Case {
    int sq;
    Side side;
    int rank;
  };
  const Case cases[] = {
      {A1, WHITE, 1}, {A1, BLACK, 8}, {E7, WHITE, 7}, {E7, BLACK, 2}, {H8, BLACK, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(relative_rank(c.sq, c.side), c.rank) << c.sq;
  EXPECT_EQ(promotion_square(C2, WHITE), C8);
  EXPECT_EQ(promotion_square(C7, BLACK), C1);
}

TEST(Geometry, FirstOccupiedStopsAtTheBorder) {
  new_game();
  EXPECT_EQ(first_occupied(A1, 10), A2);
  EXPECT_EQ(first_occupied(E2, 10), E7);
  EXPECT_EQ(pos.board[first_occupied(A3, -1)], OFF_BOARD);
}

// The pieces' bits give the same first piece as the walk, or a border cell where
// the walk meets the border, from every square of a few crowded and empty
// boards, along every slider step and along no line.
using GeometryOnBoards = PositionTest;

TEST_F(GeometryOnBoards, FirstManFromBitsMatchesTheWalk) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "7k/8/8/8/8/8/8/K7 w - - 0 1",
  };
  for (const char* fen : fens) {
    load(fen);
    std::uint64_t pieces = pos.pieces_of[WHITE] | pos.pieces_of[BLACK];
    for (int sq = A1; sq <= H8; ++sq) {
      if (pos.board[sq] == OFF_BOARD) continue;
      for (int step : RAY_STEPS) {
        int found = first_piece_on_ray(sq, ray_of_step[step + 11], pieces);
        if (step == 0) {
          EXPECT_EQ(found, 0) << fen << " " << sq;
          continue;
        }
        int walked = first_occupied(sq, step);
        if (pos.board[walked] == OFF_BOARD)
          EXPECT_EQ(pos.board[found], OFF_BOARD) << fen << " " << sq << " " << step;
        else
          EXPECT_EQ(found, walked) << fen << " " << sq << " " << step;
      }
    }
  }
}

}  // namespace
