#include "eval/pawns.h"

#include <cstdlib>
#include <vector>

#include "eval_position.h"
#include "ui/notation.h"

namespace {

constexpr int MIDDLE = 0;
constexpr int END = 1;

struct PawnCase {
  const char* fen;
  const char* square;  // upper case, as the console parses it
  int form;
  int value;
};

int pawn_term(EvalState& e, int sq, int form) {
  if (pos.board[sq] == PAWN)
    return form == MIDDLE ? pawn_term_middlegame(e, sq, WHITE) : pawn_term_endgame(e, sq, WHITE);
  return form == MIDDLE ? pawn_term_middlegame(e, sq, BLACK) : pawn_term_endgame(e, sq, BLACK);
}

class PawnTest : public EvalPosition {
 protected:
  // The full evaluation leaves the working data (pawn files, piece lists) that
  // the pawn terms read; it must have scanned the board for that.
  void scan(const char* fen) {
    const long before = eval_counters.full_evals;
    score(fen);
    ASSERT_EQ(eval_counters.full_evals, before + 1) << fen;
  }

  template <int N>
  void expect_cases(const PawnCase (&cases)[N]) {
    for (const PawnCase& c : cases) {
      scan(c.fen);
      const int sq = parse_square(c.square);
      ASSERT_EQ(std::abs(pos.board[sq]), PAWN) << c.fen << " " << c.square;
      EXPECT_EQ(pawn_term(e, sq, c.form), c.value) << c.fen << " " << c.square;
    }
  }
};

TEST_F(PawnTest, StructureInTheMiddlegame) {
  const PawnCase cases[] = {
      // Centre duo still facing the black centre pawns: 25 + 4.
      {"4k3/3pp3/8/8/3PP3/8/8/4K3 w - - 0 1", "D4", MIDDLE, 29},
      {"4k3/3pp3/8/8/3PP3/8/8/4K3 w - - 0 1", "E4", MIDDLE, 29},
      {"4k3/8/8/3pp3/8/8/3PP3/4K3 b - - 0 1", "D5", MIDDLE, 29},
      // Isolated and doubled on d: the front pawn pays both, the rear one only isolation.
      {"4k3/3p4/8/8/3P4/3P4/8/4K3 w - - 0 1", "D4", MIDDLE, 25 - 10 - 10},
      {"4k3/3p4/8/8/3P4/3P4/8/4K3 w - - 0 1", "D3", MIDDLE, 10 - 10},
      {"4k3/3p4/8/8/3P4/3P4/8/4K3 w - - 0 1", "D4", END, 25 - 20 - 20},
      {"4k3/3p4/8/8/3P4/3P4/8/4K3 w - - 0 1", "D3", END, 10 - 20},
      // Backward: both neighbours further up and none diagonally in front.
      {"4k3/8/3p4/2P1P3/8/3P4/8/4K3 w - - 0 1", "D3", MIDDLE, 10 - 10},
      // A neighbour diagonally in front keeps it from being backward.
      {"4k3/8/3p4/4P3/2P5/3P4/8/4K3 w - - 0 1", "D3", MIDDLE, 10},
      // Passed on e6 against two black pieces: 16 + 150 + 10.
      {"rr4k1/8/4P3/8/8/5P2/8/4K3 w - - 0 1", "E6", MIDDLE, 176},
      {"4k3/8/5p2/8/8/4p3/8/RR4K1 b - - 0 1", "E3", MIDDLE, 176},
      // Passed duo: 16 + 6 + 150 + 75.
      {"4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1", "D5", MIDDLE, 247},
      // Protected passed pawn, 16 + 150 + 37, and its backward protector:
      // 0 - 8 - 8 + 100 + 10.
      {"4k3/8/8/3P4/2P5/8/8/4K3 w - - 0 1", "D5", MIDDLE, 203},
      {"4k3/8/8/3P4/2P5/8/8/4K3 w - - 0 1", "C4", MIDDLE, 94},
      // Blocked by a knight: half the bonus is lost.
      {"4k3/8/3n4/3P4/2P5/8/8/4K3 w - - 0 1", "D5", MIDDLE, 16 + 150 - 75 + 37},
      // An enemy pawn ahead on one neighbouring file: only the protection counts.
      {"4k3/4p3/8/3P4/2P5/8/8/4K3 w - - 0 1", "D5", MIDDLE, 16 + 37},
      // ... or the duo, for half the bonus.
      {"4k3/8/2p5/3PP3/8/8/8/4K3 w - - 0 1", "D5", MIDDLE, 16 + 6 + 75},
      // Eight black pieces read the row for seven: 16 - 10 - 8 + 60.
      {"qqrrbbnk/n7/8/3P4/8/8/8/4K3 w - - 0 1", "D5", MIDDLE, 58},
  };
  expect_cases(cases);
}

TEST_F(PawnTest, PassedPawnsInTheEndgame) {
  const PawnCase cases[] = {
      // e6 against a rook and another piece: 16 + 150 + 10.
      {"rr4k1/8/4P3/8/8/5P2/8/4K3 w - - 0 1", "E6", END, 176},
      // Blockade: a bishop costs 150 / 2, a king 150 / 3.
      {"r5k1/4b3/4P3/8/8/5P2/8/4K3 w - - 0 1", "E6", END, 176 - 75},
      {"rb6/4k3/4P3/8/8/5P2/8/4K3 w - - 0 1", "E6", END, 176 - 50},
      {"r5k1/4n3/4P3/8/8/5P2/8/4K3 w - - 0 1", "E6", END, 176 - 75},
      // An own knight, or a knight on the rook file, blocks for a third; the
      // protected pawn gets 6 * 5 and king proximity 8 * 5 * (4 - 5).
      {"r6k/8/3N4/3P4/2P5/8/8/4K3 w - - 0 1", "D5", END, 16 + 150 + 30 - 40 - 50},
      {"4k2r/8/n7/P7/8/8/8/4K3 w - - 0 1", "A5", END, 2 - 12 - 8 + 100 - 33},
      // The first rook behind the pawn, other pieces passed over; rank 1 is not looked at.
      {"rb4k1/8/4P3/8/8/5P2/4R3/5K2 w - - 0 1", "E6", END, 176 + 50},
      {"r5k1/8/4P3/8/4n3/5P2/4R3/5K2 w - - 0 1", "E6", END, 176 + 50},
      {"r5k1/8/4P3/8/8/5P2/4r3/5K2 w - - 0 1", "E6", END, 176 - 50},
      {"r5k1/8/4P3/8/8/5P2/8/4r1K1 w - - 0 1", "E6", END, 176},
      // A black pawn looks up to rank 7 for its rook, not to rank 8.
      {"4k3/3r4/8/8/3p4/8/8/4K2N b - - 0 1", "D4", END, 16 - 20 - 8 + 150 - 120 + 50},
      {"3rk3/8/8/8/3p4/8/8/4K2N b - - 0 1", "D4", END, 16 - 20 - 8 + 150 - 120},
      // King proximity against a lone rook, times the relative rank:
      // d3 is 6th for Black, 8 * 6 * (3 - 6); d5 is 4th, 8 * 4 * (3 - 4).
      {"7k/8/8/8/K7/3p4/8/7R b - - 0 1", "D3", END, 16 - 20 - 8 + 200 - 144},
      {"7k/8/8/3p4/K7/8/8/7R b - - 0 1", "D5", END, 25 - 20 - 8 + 100 - 32},
  };
  expect_cases(cases);
}

TEST_F(PawnTest, CandidatesInTheEndgame) {
  const PawnCase cases[] = {
      // d7 attacks e6 and nothing defends it: no candidate.
      {"k7/3p4/8/4P3/8/8/5P2/K7 w - - 0 1", "E5", END, 16},
      // d6 is already beside the path: a candidate, + 150 / 2.
      {"k7/8/3p4/4P3/8/8/5P2/K7 w - - 0 1", "E5", END, 16 + 75},
      {"k7/5p2/8/8/4p3/3P4/8/K7 b - - 0 1", "E4", END, 16 + 75},
      // f5 defends e6 as often as d7 attacks it; the duo adds 6.
      {"k7/3p4/8/4PP2/8/8/8/K7 w - - 0 1", "E5", END, 16 + 6 + 75},
  };
  expect_cases(cases);
}

TEST_F(PawnTest, SquareRuleAgainstTheBareKing) {
  const PawnCase cases[] = {
      // a5 outruns the king on d4 with White to move ...
      {"8/7p/8/P7/3k4/8/7P/5K2 w - - 0 1", "A5", END, 2 - 12 - 8 + 150 - 80},
      // ... and with Black to move it is caught; the empty b-file adds 8 * 5.
      {"8/7p/8/P7/3k4/8/7P/5K2 b - - 0 1", "A5", END, 2 - 12 - 8 + 150 - 80 + 40},
      // Escorted by its king: + 500.
      {"6k1/p2K4/4P3/8/8/8/P7/8 w - - 0 1", "E6", END, 16 - 20 - 8 + 200 + 48 + 500},
      // An escorted h-pawn with the king on its file only gets the rook-pawn step.
      {"8/p4k1K/7P/8/8/8/P7/8 w - - 0 1", "H6", END, 4 - 12 - 8 + 200 + 96 + 48},
  };
  expect_cases(cases);
}

TEST_F(PawnTest, UnstoppablePawnCounts) {
  struct RaceCase {
    const char* fen;
    int count;
    int fastest;
  };
  const RaceCase cases[] = {
      // pawn_dist 3 against king_dist 4.
      {"8/7p/8/P7/3k4/8/7P/5K2 w - - 0 1", 1, 3},
      // With Black to move pawn_dist is 4: not unstoppable.
      {"8/7p/8/P7/3k4/8/7P/5K2 b - - 0 1", 0, 8},
      // A piece on the way costs a move: 3 + 1 is not below 4.
      {"8/N6p/8/P7/3k4/8/7P/5K2 w - - 0 1", 0, 8},
  };
  for (const RaceCase& c : cases) {
    scan(c.fen);
    e.unstoppable_count[WHITE] = 0;
    e.fastest_unstoppable[WHITE] = 8;
    pawn_term_endgame(e, parse_square("A5"), WHITE);
    EXPECT_EQ(e.unstoppable_count[WHITE], c.count) << c.fen;
    EXPECT_EQ(e.fastest_unstoppable[WHITE], c.fastest) << c.fen;
  }
}

// The square rule counts king steps with the distance table; every entry is
// the length of the shortest king walk between the two squares.
TEST_F(PawnTest, SquareDistanceCountsKingSteps) {
  EXPECT_EQ(square_distance[A1][H8], 7);
  EXPECT_EQ(square_distance[parse_square("E1")][parse_square("F2")], 1);
  for (int from = A1; from <= H8; ++from) {
    if (pos.board[from] == OFF_BOARD) continue;
    int steps[120];
    for (int& s : steps) s = -1;
    steps[from] = 0;
    std::vector<int> frontier = {from};
    for (int walked = 1; !frontier.empty(); ++walked) {
      std::vector<int> next;
      for (int sq : frontier)
        for (int step : KING_STEPS)
          if (pos.board[sq + step] != OFF_BOARD && steps[sq + step] < 0) {
            steps[sq + step] = walked;
            next.push_back(sq + step);
          }
      frontier = next;
    }
    for (int to = A1; to <= H8; ++to) {
      if (pos.board[to] == OFF_BOARD) continue;
      ASSERT_EQ(square_distance[from][to], steps[to]) << from << " " << to;
    }
  }
}

}  // namespace
