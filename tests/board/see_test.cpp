// Static exchange values of single captures.
#include "board/see.h"

#include <random>

#include "board/captures.h"
#include "legal_moves.h"
#include "position_fixture.h"

namespace {

struct ExchangeCase {
  const char* fen;
  const char* from;
  const char* to;
  int value;
};

const ExchangeCase exchanges[] = {
    // Pawn takes a knight that a pawn defends.
    {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 300},
    // Queen takes a pawn that a pawn defends.
    {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", -1100},
    // Rook takes an undefended pawn.
    {"4k3/8/8/4p3/8/8/8/4RK2 w - - 0 1", "e1", "e5", 100},
    // Two white rooks against two black rooks lined up behind each other.
    {"4r1k1/4r3/8/4pR2/8/8/8/4R1K1 w - - 0 1", "e1", "e5", -500},
    // A pawn takes a knight defended only by the king; a rook backs the pawn.
    {"8/8/3k4/3n4/4P3/8/8/3RK3 w - - 0 1", "e4", "d5", 400},
    // A queen behind a bishop joins once the bishop is used: knight takes
    // pawn, bishop retakes, rook retakes, queen retakes.
    {"1q2k3/2b5/8/4p3/8/3N4/8/4RK2 w - - 0 1", "d3", "e5", -300},
    // A queen of the other side behind the bishop never joins.
    {"1Q6/2b4k/8/4p3/8/3N4/8/4RK2 w - - 0 1", "d3", "e5", 100},
    // A rook behind the capturing rook backs it up through the emptied square.
    {"4k3/4r3/8/4p3/8/8/4R3/4RK2 w - - 0 1", "e2", "e5", 100},
    // Black to move: pawn takes pawn, recaptured and retaken.
    {"4k3/8/8/2p1p3/3P4/2P5/8/4K3 b - - 0 1", "e5", "d4", 100},
    // Of two queens the one found first recaptures first, so the bishop behind
    // it comes in before the other queen.
    {"7k/2b5/3q1p2/4p3/3PQQ2/6B1/8/7K w - - 0 1", "d4", "e5", 100},
    // Only one slider joins from behind a diagonal one: the queen behind the
    // bishop joins, the bishop behind that queen never does.
    {"k3r2q/4r3/8/4p3/3B4/2QN4/1B6/6K1 w - - 0 1", "d3", "e5", -100},
    // A king that takes has left its square: it cannot take back after the rook.
    {"3rk3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", "d2", -4900},
};

using ExchangeTest = PositionTest;

TEST_F(ExchangeTest, Values) {
  for (const ExchangeCase& c : exchanges) {
    load(c.fen);
    Snapshot before = take_snapshot();
    EXPECT_EQ(static_exchange(square_of(c.from), square_of(c.to)), c.value) << c.fen;
    EXPECT_EQ(take_snapshot(), before) << c.fen;
  }
}

TEST_F(ExchangeTest, TheCasesLoseAsTheirValuesSay) {
  for (const ExchangeCase& c : exchanges) {
    load(c.fen);
    Snapshot before = take_snapshot();
    EXPECT_EQ(exchange_loses(square_of(c.from), square_of(c.to)), c.value < 0) << c.fen;
    EXPECT_EQ(take_snapshot(), before) << c.fen;
  }
}

// The shortcuts read the pieces that take on the square from their bits, as the
// exchange would find them: every capture of random lines from crowded
// positions, by every type of piece, must lose exactly when its value is below zero.
TEST_F(ExchangeTest, LosesExactlyWhenTheValueIsBelowZeroOverRandomLines) {
  const char* starts[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - 0 1",
      "1q2k3/2b5/8/4p3/8/3N4/8/4RK2 w - - 0 1",
  };
  std::mt19937 random(11u);
  for (const char* fen : starts) {
    for (int line = 0; line < 12; ++line) {
      load(fen);
      walk_random_line(random, MAX_PLY - 2, [fen] {
        for (const Move& m : captures()) {
          if (m.captured == 0) continue;
          ASSERT_EQ(exchange_loses(m.from, m.to), static_exchange(m.from, m.to) < 0)
              << fen << " ply " << pos.search_ply << " " << move_text(m);
        }
      });
    }
  }
}

}  // namespace
