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
      // Centrality is not symmetric on the seventh rank: a7 8, h7 4.
      {"8/k7/2K5/8/8/8/8/7R w - - 0 1", 788},
      {"8/7k/5K2/8/8/8/8/R7 w - - 0 1", 792},
      // Light-bishop corner values on a5 (60), b5 and a4 (40 each).
      {"7N/8/8/k1K5/8/3B4/8/8 w - - 0 1", 566},
      {"7N/8/8/1k1K4/8/7B/8/8 w - - 0 1", 586},
      {"7N/8/8/8/k1K5/3B4/8/8 w - - 0 1", 586},
      // Rook against knight: 250 - 99 - 40 + 30; queen against knight: 670 - 99 - 40.
      {"8/8/8/3k4/8/8/2n5/R3K3 w - - 0 1", 141},
      {"8/8/8/3k4/8/8/2n5/Q3K3 w - - 0 1", 531},
      // Pawn on its seventh rank: the bishop on d8 sees past the promotion square
      // (the cell two in front is off the board): 220 - 100.
      {"3b4/4P3/8/7k/8/8/8/K1B5 w - - 0 1", 120},
  };
  for (const FenValue& c : cases) EXPECT_EQ(score(c.fen), c.value) << c.fen;
}

// King and pawn against king, rule by rule, with the places where the colours
// are not mirror images.
TEST_F(EndgameTest, KingAndPawnRules) {
  const FenValue cases[] = {
      // Rook pawn, weak king much nearer the corner: with White strong and Black
      // to move it holds; Black strong with White to move is not tested so and
      // gets 100 + 80 - 35 + 10.
      {"8/8/2k5/8/P7/8/8/6K1 b - - 0 1", 0},
      {"6k1/8/8/p7/8/2K5/8/8 w - - 0 1", -155},
      // King one rank in front on the fifth, defender two in front of it.
      {"8/4k3/8/4K3/4P3/8/8/8 w - - 0 1", 0},
      {"8/4k3/8/4K3/4P3/8/8/8 b - - 0 1", -480},
      // King level with the pawn on the sixth.
      {"3k4/8/3KP3/8/8/8/8/8 w - - 0 1", 0},
      {"5k2/8/3KP3/8/8/8/8/8 w - - 0 1", 520},
      {"5k2/8/3KP3/8/8/8/8/8 b - - 0 1", 0},
      // King level with the pawn lower down: no rule wins.
      {"8/8/3k4/8/3KP3/8/8/8 w - - 0 1", 0},
      // Pawn on the seventh, king behind it: the defender on the promotion
      // square holds against White, not against Black to move.
      {"4k3/4P3/4K3/8/8/8/8/8 w - - 0 1", 0},
      {"4k3/4P3/4K3/8/8/8/8/8 b - - 0 1", 0},
      {"8/8/8/8/8/4k3/4p3/4K3 b - - 0 1", 540},
      {"8/8/8/8/8/4k3/4p3/4K3 w - - 0 1", 0},
      {"8/4Pk2/2K5/8/8/8/8/8 w - - 0 1", 540},
      {"8/4Pk2/2K5/8/8/8/8/8 b - - 0 1", 0},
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
    long short_before = eval_counters.short_evals, full_before = eval_counters.full_evals;
    EXPECT_EQ(evaluate(-32000, 32000), 0) << fen;
    EXPECT_EQ(eval_counters.short_evals, short_before) << fen;
    EXPECT_EQ(eval_counters.full_evals, full_before) << fen;
    EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS) << fen;
  }
}

// The routines answer without the board scan, and all but king and pawn
// against king leave their score in the cache.
TEST_F(EndgameTest, RoutinesStoreTheirScoreExceptKingAndPawn) {
  setup_position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
  long full_before = eval_counters.full_evals;
  EXPECT_EQ(evaluate(-32000, 32000), 796);
  EXPECT_EQ(eval_counters.full_evals, full_before);
  EXPECT_EQ(eval_cache_probe(), 796);

  setup_position("4k3/8/4K3/8/4P3/8/8/8 w - - 0 1");
  EXPECT_EQ(evaluate(-32000, 32000), 480);
  EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS);
}

TEST_F(EndgameTest, BishopSeesAlongEmptyDiagonalsOnly) {
  setup_position("4k3/8/8/8/2b5/3P4/8/4K1B1 w - - 0 1");
  EXPECT_EQ(bishop_sees(75, BLACK), 1);  // e6, along d5 to c4
  EXPECT_EQ(bishop_sees(55, BLACK), 0);  // e4: the first piece towards c4's side is the d3 pawn
  EXPECT_EQ(bishop_sees(35, BLACK), 0);  // e2: the d3 pawn stands between
  EXPECT_EQ(bishop_sees(45, WHITE), 1);  // e3, along f2 to g1
  EXPECT_EQ(bishop_sees(45, BLACK), 0);  // a bishop of the other side does not count
}

}  // namespace
