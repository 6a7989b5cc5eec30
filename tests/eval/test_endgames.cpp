#include "eval/endgames.h"

#include "eval_position.h"

namespace {

using EndgameTest = EvalPosition;

// Each row is a position that one of the dedicated routines scores; the value
// is the side to move's score.
TEST_F(EndgameTest, DedicatedRoutinesScoreTheirConfigurations) {
  const FenValue cases[] = {
      // Rook against bare king, kings two apart, defender in the corner: 520 + 300 - 0 - 24.
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 796},
      {"k7/8/2K5/8/8/8/8/7R b - - 0 1", -796},
      {"7r/8/8/8/8/2k5/8/K7 w - - 0 1", -796},
      // Bishop and knight: a light bishop mates on h1 (free) rather than a1 (200).
      {"N7/8/8/8/8/3B4/5K2/7k w - - 0 1", 626},
      {"N7/8/8/8/8/3B4/2K5/k7 w - - 0 1", 426},
      {"N7/8/8/8/8/4B3/2K5/k7 w - - 0 1", 626},
      // Queen against a c-pawn on its seventh rank with its king beside it: drawn.
      {"8/8/6K1/8/7Q/8/1kp5/8 w - - 0 1", 0},
      {"8/8/6K1/8/7Q/8/1kp5/8 b - - 0 1", 0},
      {"8/8/6K1/8/7Q/8/2p5/3k4 w - - 0 1", 0},
      {"8/8/6K1/8/7Q/8/2p5/3k4 b - - 0 1", 0},
      // A d-pawn does not hold: 850 - 20 * 5.
      {"8/8/6K1/8/7Q/8/1k1p4/8 w - - 0 1", 750},
      {"8/8/6K1/8/7Q/8/1k1p4/8 b - - 0 1", -750},
      // King two ranks in front of its pawn wins whoever moves: 400 + 20 * 4.
      {"4k3/8/4K3/8/4P3/8/8/8 w - - 0 1", 480},
      {"4k3/8/4K3/8/4P3/8/8/8 b - - 0 1", -480},
      // Rook pawn with the defender on the promotion square.
      {"k7/8/8/P7/8/1K6/8/8 w - - 0 1", 0},
      {"k7/8/8/P7/8/1K6/8/8 b - - 0 1", 0},
      // Rook pawn and the bishop of the wrong colour, defender at the corner.
      {"6k1/8/8/7P/8/3B4/8/4K3 w - - 0 1", 0},
      {"6k1/8/8/7P/8/8/3B4/4K3 w - - 0 1", 500},
      // One piece each: equal material compares king centrality (16 - 99).
      {"r7/8/8/3k4/8/8/8/R3K3 w - - 0 1", -83},
      // Queen against rook: 500 - 99 - 40 + 40.
      {"7r/8/8/3k4/8/8/8/Q3K3 w - - 0 1", 401},
      // Rook against bishop on the defending king's colour: 230 - 50 - 99 - 40 - 30.
      {"8/8/8/3k4/8/8/2b5/R3K3 w - - 0 1", 11},
      // Bishop and pawn against a bishop of the same colour that sees e7: 185 - 100.
      {"k7/8/8/4P3/8/b7/8/2B1K3 w - - 0 1", 85},
      // Opposite bishops: the defender's bishop sees e6, the value is the pawn's rank.
      {"k7/8/8/4P3/2b5/8/8/2B1K3 w - - 0 1", 5},
      // Defending king in front of the pawn on the other colour than the bishop.
      {"8/4k3/8/4P3/8/3B4/b7/4K3 w - - 0 1", 0},
  };
  for (const FenValue& c : cases) EXPECT_EQ(score(c.fen), c.value) << c.fen;
}

// Without mating material on either side the score is 0 before any counter
// or the cache is touched.
TEST_F(EndgameTest, InsufficientMaterialIsZeroWithoutSideEffects) {
  const char* const fens[] = {
      "4k3/8/8/8/8/8/8/2B1K1n1 w - - 0 1",
      "4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1",
      "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
  };
  for (const char* fen : fens) {
    setup_position(fen);
    long short_before = short_evals, full_before = full_evals;
    EXPECT_EQ(evaluate(-32000, 32000), 0) << fen;
    EXPECT_EQ(short_evals, short_before) << fen;
    EXPECT_EQ(full_evals, full_before) << fen;
    EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS) << fen;
  }
}

// The routines answer without the board scan, and all but king and pawn
// against king leave their score in the cache.
TEST_F(EndgameTest, RoutinesStoreTheirScoreExceptKingAndPawn) {
  setup_position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
  long full_before = full_evals;
  EXPECT_EQ(evaluate(-32000, 32000), 796);
  EXPECT_EQ(full_evals, full_before);
  EXPECT_EQ(eval_cache_probe(), 796);

  setup_position("4k3/8/4K3/8/4P3/8/8/8 w - - 0 1");
  EXPECT_EQ(evaluate(-32000, 32000), 480);
  EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS);
}

TEST_F(EndgameTest, BishopSeesAlongEmptyDiagonalsOnly) {
  setup_position("4k3/8/8/8/2b5/3P4/8/4K1B1 w - - 0 1");
  EXPECT_EQ(bishop_sees(75, BLACK), 1);  // e6, along d5 to c4
  EXPECT_EQ(bishop_sees(55, BLACK), 0);  // e4: the first man towards c4's side is the d3 pawn
  EXPECT_EQ(bishop_sees(35, BLACK), 0);  // e2: the d3 pawn stands between
  EXPECT_EQ(bishop_sees(45, WHITE), 1);  // e3, along f2 to g1
  EXPECT_EQ(bishop_sees(45, BLACK), 0);  // a bishop of the other side does not count
}

}  // namespace
