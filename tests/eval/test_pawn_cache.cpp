// The pawn cache only remembers: every evaluation and every group score is the
// same with it and without it, whether the placement was met before or not.
#include <random>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/pawns.h"
#include "eval_position.h"
#include "legal_moves.h"

namespace {

class PawnCacheTest : public EvalPosition {
 protected:
  void TearDown() override { pawn_cache_enabled = true; }

  // A full evaluation of the current position: its slot in the evaluation
  // cache is first spoilt (stored for the other side to move), so that the
  // pawn terms are computed and not read back.
  static int full_score(EvalState& state) {
    eval_cache_store(0, -pos.side_to_move);
    state = EvalState{};
    return evaluate(-32000, 32000, state);
  }

  // Scores the position without the pawn cache, then twice with it (the second
  // time surely from the cache), and compares the scores and the groups.
  static void expect_same_with_cache(const char* where) {
    EvalState plain, first, again;
    pawn_cache_enabled = false;
    const int expected = full_score(plain);
    pawn_cache_enabled = true;
    ASSERT_EQ(full_score(first), expected) << where;
    ASSERT_EQ(full_score(again), expected) << where;
    for (Side s : BOTH_SIDES)
      for (int g = 0; g < EVAL_GROUP_COUNT; ++g) {
        ASSERT_EQ(first.group_score[s][g], plain.group_score[s][g]) << where;
        ASSERT_EQ(again.group_score[s][g], plain.group_score[s][g]) << where;
      }
  }
};

// Middlegames and endgames with passed, blocked, doubled and isolated pawns on
// either side.
const char* const walk_starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pP3ppp/2n2n2/3pp3/1b1P4/2N1PN2/P1P2PPP/R1BQKB1R w KQ - 0 9",
    "2rq1rk1/1P3ppp/4pn2/p2p4/3P4/P1n1PN2/5PPP/R2QKB1R b KQ - 0 15",
    "4r1k1/pp3ppp/2p5/8/3P4/2P3P1/PP3P1P/4R1K1 w - - 0 25",
    "2b3k1/p4pp1/1p2p2p/3pP3/3P1P2/2N3P1/PP4KP/8 b - - 0 30",
    "8/5pk1/1p4p1/2pP3p/2P2P1P/1P2K1P1/8/8 w - - 0 40",
};

// Random legal lines from each start: most placements are new the first time
// and met again later, so both ways of the cache are taken many times.
TEST_F(PawnCacheTest, RandomLinesScoreTheSameWithAndWithoutTheCache) {
  std::mt19937 random(20261223u);
  for (const char* fen : walk_starts) {
    for (int line = 0; line < 12; ++line) {
      setup_position(fen);
      walk_random_line(random, 40, [fen] { expect_same_with_cache(fen); });
    }
  }
}

// In the endgame a candidate's bonus reads the enemy's piece count (here the
// white c-pawn's, with one black knight, then two): the same pawns met again
// with another count are read back with the bonus of that count.
TEST_F(PawnCacheTest, SamePawnsWithAnotherPieceCountTakeThatCountsCandidateBonus) {
  const char* const positions[] = {
      "n5k1/8/3p4/8/1PP5/8/8/6K1 w - - 0 1",
      "n5kn/8/3p4/8/1PP5/8/8/6K1 w - - 0 1",
      "n5k1/8/3p4/8/1PP5/8/8/6K1 w - - 0 1",
  };
  for (const char* fen : positions) {
    setup_position(fen);
    expect_same_with_cache(fen);
  }
}

}  // namespace
