#include "eval/king.h"

#include <random>

#include "eval_position.h"
#include "legal_moves.h"

namespace {

using KingTest = EvalPosition;

struct ShelterCase {
  const char* fen;
  Side side;
  int value;
};

// The shelter reads the pawn files and the enemy's material that the full
// evaluation has just gathered.
TEST_F(KingTest, ShelterOfTheKing) {
  const ShelterCase cases[] = {
      // g1 behind f2, g2, h2 against full black material: 8 + 12 + 8.
      {"rnbqnrkb/pppppppp/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, 28},
      // The same cover against a rook and a bishop: 28 * 850 / 3330.
      {"r1b3k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", WHITE, 7},
      // f1 is a centre square for White: open files only.
      {"rnbqnrkb/pppppppp/8/8/8/8/5PPP/5K2 w - - 0 1", WHITE, 0},
      // No black pawn on e, f, g: f with own pawn -12, e bare -16, g with own pawn -8.
      {"rnbqnrkb/pppp3p/8/8/8/8/5PPP/5K2 w - - 0 1", WHITE, -36},
      // The same against a rook and a bishop: -36 * 850 / 3330 rounds toward zero.
      {"r1b3k1/pppp3p/8/8/8/8/5PPP/5K2 w - - 0 1", WHITE, -9},
      // f8 is on Black's king side: 8 + 16 + 8.
      {"5k2/5ppp/8/8/8/8/PPPPPPPP/RNBQNRKB b - - 0 1", BLACK, 32},
      // Queen side, fianchetto: b3 behind a bishop on b2 counts as b2 (8 + 16 + 8).
      {"rnbqnrkb/pppppppp/8/8/8/PP6/1BP5/1K6 w - - 0 1", WHITE, 32},
      // With the kings on one file a black pawn on a3 costs 16.
      {"nkbqnrrb/1ppppppp/8/8/8/pP6/PBP5/1K6 w - - 0 1", WHITE, 8 + 16 + 16 - 16},
  };
  for (const ShelterCase& c : cases) {
    score(c.fen);
    EXPECT_EQ(king_shelter(e, c.side), c.value) << c.fen;
  }
}

// Both kings castled and more than two files apart: per file the enemy pawn
// nearest the king counts.
TEST_F(KingTest, PawnStormAgainstCastledKings) {
  score("rnkbqrnb/ppp5/2P5/P7/1P4p1/7p/5PPP/RNBQNBKR w - - 0 1");
  // Cover 8 + 12 + 8, storm g4 -18 and h3 -24, f-file without black pawn -8.
  EXPECT_EQ(king_shelter(e, WHITE), 28 - 42 - 8);
  // Cover 8 + 16 + 16, storm c6 -18, b4 -12, a5 -18, bare d-file -16.
  EXPECT_EQ(king_shelter(e, BLACK), 40 - 48 - 16);
}

// The shelters of both sides from the cache, read twice (the second time
// surely remembered), against each side's shelter computed afresh. The full
// evaluation first gathers the pawn files and material that both read; its
// cache slot is spoilt so that it is not answered from there.
void expect_remembered_shelters(EvalState& e, const char* where) {
  eval_cache_store(0, -pos.side_to_move);
  e = EvalState{};
  const long before = eval_counters.full_evals;
  evaluate(-32000, 32000, e);
  if (eval_counters.full_evals == before) return;  // a dedicated endgame routine answered
  const PerSide<int> fresh = {{king_shelter(e, WHITE), king_shelter(e, BLACK)}};
  for (int probe = 0; probe < 2; ++probe) {
    const PerSide<int> remembered = king_shelters(e);
    ASSERT_EQ(remembered[WHITE], fresh[WHITE]) << where;
    ASSERT_EQ(remembered[BLACK], fresh[BLACK]) << where;
  }
}

// Positions with the same pawns one after another, each differing from the one
// before in one of the other things the shelter reads.
TEST_F(KingTest, SamePawnsInAnotherContextAreScoredAnew) {
  const char* const positions[] = {
      // White's bishop leaves g2 in front of its king, then the king changes file.
      "rn1q1rk1/pbpppppp/1p6/8/8/6P1/PPPPPPBP/RNBQ1RK1 w - - 0 1",
      "rn1q1rk1/pbpppppp/1p6/8/8/6PB/PPPPPP1P/RNBQ1RK1 w - - 0 1",
      "rn1q1rk1/pbpppppp/1p6/8/8/6PB/PPPPPP1P/RNBQ1R1K w - - 0 1",
      // Black's bishop leaves b7 in front of its king, then the king changes file.
      "1k1r1r2/pbpppppp/1p6/8/8/6PB/PPPPPP1P/RNBQ1R1K w - - 0 1",
      "1k1r1r2/p1pppppp/bp6/8/8/6PB/PPPPPP1P/RNBQ1R1K w - - 0 1",
      "k2r1r2/p1pppppp/bp6/8/8/6PB/PPPPPP1P/RNBQ1R1K w - - 0 1",
  };
  for (const char* fen : positions) {
    setup_position(fen);
    expect_remembered_shelters(e, fen);
  }
  // Castled on opposite wings, each king meets the storm of the enemy pawns
  // (b4, h4); when either side has not castled, neither does.
  const char* const storm = "2kr3r/ppp2pp1/8/3pp3/1P1PP2p/8/P1P2PPP/5RK1 w - - 0 1";
  const unsigned char castled[4][2] = {{1, 1}, {0, 1}, {1, 1}, {1, 0}};
  for (const auto& flags : castled) {
    setup_position(storm);
    pos.has_castled[WHITE] = flags[0];
    pos.has_castled[BLACK] = flags[1];
    expect_remembered_shelters(e, storm);
  }
  setup_position(storm);
}

// Random lines from openings and middlegames: kings walk and castle, bishops
// come and go, and most pawn placements are met more than once.
TEST_F(KingTest, RememberedSheltersAreTheComputedOnes) {
  const char* const starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
      "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP2BPPP/R1BQK2R b KQ - 0 6",
  };
  std::mt19937 random(20261223u);
  for (const char* fen : starts) {
    for (int line = 0; line < 12; ++line) {
      setup_position(fen);
      walk_random_line(random, 40, [this, fen] { expect_remembered_shelters(e, fen); });
    }
  }
}

// At the start of a game no square has been touched.
TEST_F(KingTest, StartPositionDevelopmentCancels) {
  new_game();
  evaluate(-32000, 32000);
  EXPECT_EQ(opening_terms(e, WHITE), -100);
  EXPECT_EQ(opening_terms(e, BLACK), -100);
  EXPECT_EQ(e.development_count[WHITE], 0);
  EXPECT_EQ(e.development_count[BLACK], 0);
}

// Development counts castling and every start square a move has touched; a
// set-up position counts every square as touched except the castling squares
// and the home squares whose piece is still there.
TEST_F(KingTest, OpeningTermsAfterSomeDevelopment) {
  // White without castling rights counts as castled (+20, one step), b1, f1,
  // g1, d2, e2 are touched: count 6 (-5); e4 pawn +10.
  // Black: d7 and e7 touched, count 2 (-65); e5 pawn +10.
  score("rnbqkbnr/pppp1ppp/8/4p3/4P3/2N2N2/PPPP1PPP/R1BQ1RK1 w kq - 0 1");
  EXPECT_EQ(opening_terms(e, WHITE), 20 + 10 - 5);
  EXPECT_EQ(e.development_count[WHITE], 6);
  EXPECT_EQ(opening_terms(e, BLACK), 10 - 65);
  EXPECT_EQ(e.development_count[BLACK], 2);
}

TEST_F(KingTest, BlockedCentrePawnsAndPawnDown) {
  // d2 blocked by the bishop on d3, e2 by the knight on e3, two pawns down
  // with equal piece counts, f1 g1 d2 e2 touched (-35).
  score("rnbqkbnr/pppppppp/8/8/8/3BN3/PPPPPP2/RNBQK2R w KQkq - 0 1");
  EXPECT_EQ(opening_terms(e, WHITE), -20 - 20 - 40 - 35);
}

TEST_F(KingTest, MiddlegameKingLosesCastlingWhenTheKingHasMoved) {
  score("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(king_term_middlegame(E1), 10);
  EXPECT_EQ(king_term_middlegame(E8), 10);
  pos.square_move_count[E1] = 1;
  EXPECT_EQ(king_term_middlegame(E1), 10 - 20);
  pos.square_move_count[A8] = pos.square_move_count[H8] = 1;
  EXPECT_EQ(king_term_middlegame(E8), 10 - 20);
  pos.has_castled[BLACK] = 1;
  EXPECT_EQ(king_term_middlegame(E8), 10);
}

TEST_F(KingTest, OppositionCostsTheSideToMove) {
  score("8/8/4k3/8/4K3/8/8/R6r w - - 0 1");
  EXPECT_EQ(king_term_endgame(55), 30 - 20);  // e4, White to move
  EXPECT_EQ(king_term_endgame(75), 20 + 20);  // e6
  score("8/8/8/8/2k1K3/8/8/R6r b - - 0 1");
  EXPECT_EQ(king_term_endgame(55), 30 + 20);  // e4, Black to move
  EXPECT_EQ(king_term_endgame(53), 20 - 20);  // c4
  score("8/8/4k3/8/4K3/8/8/RR5r w - - 0 1");  // two white pieces: no opposition
  EXPECT_EQ(king_term_endgame(55), 30);
}

}  // namespace
