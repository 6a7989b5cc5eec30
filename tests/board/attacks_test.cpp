// Attack tests: rays stop at the first piece, pawns attack diagonally only.
#include "board/attacks.h"

#include "board/make_move.h"
#include "position_fixture.h"

namespace {

using AttacksTest = PositionTest;

struct AttackCase {
  const char* fen;
  const char* square;
  int side;
  int attacked;
};

const AttackCase attack_cases[] = {
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "d5", WHITE, 1},
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "f5", WHITE, 1},
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "e5", WHITE, 0},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d4", BLACK, 1},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "f4", BLACK, 1},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e4", BLACK, 0},
    {"4k3/8/8/8/P7/8/8/R3K3 w - - 0 1", "a5", WHITE, 0},   // own piece blocks
    {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", "a5", WHITE, 0},   // enemy piece blocks
    {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", "a4", WHITE, 1},   // the blocker itself
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "h8", WHITE, 0},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a8", WHITE, 1},
    {"4k3/8/8/8/8/8/8/4K2B w - - 0 1", "a8", WHITE, 1},
    {"4k3/1R6/8/8/8/8/8/4K2B w - - 0 1", "a8", WHITE, 0},  // a rook on a diagonal blocks
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "b3", WHITE, 1},
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "c2", WHITE, 1},
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "h2", WHITE, 0},
    {"4k3/8/8/8/8/8/8/4K2N w - - 0 1", "g3", WHITE, 1},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d2", WHITE, 1},   // next to the king
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", WHITE, 0},   // the king's own square
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d7", BLACK, 1},
    {"4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1", "d2", WHITE, 1},  // the queen defended by the king
    {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", "h8", BLACK, 0},
    {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", "a8", WHITE, 1},
};

TEST_F(AttacksTest, SquareAttacked) {
  for (const AttackCase& c : attack_cases) {
    load(c.fen);
    EXPECT_EQ(square_attacked(square_of(c.square), c.side), c.attacked) << c.fen << " " << c.square;
  }
}

TEST_F(AttacksTest, KingSafeAfterMove) {
  load("4k3/8/8/8/8/3q4/8/4K3 w - - 0 1");
  generate_moves();
  make_move(entry("e1d2"));
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
  generate_moves();
  make_move(entry("e1f2"));
  EXPECT_EQ(king_safe_after_move(), 1);
  unmake_move();
  load("8/8/8/3k4/8/4K3/8/8 w - - 0 1");
  generate_moves();
  make_move(entry("e3e4"));
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
}

}  // namespace
