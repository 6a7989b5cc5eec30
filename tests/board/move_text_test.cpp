// Square names and the two move notations.
#include "board/move_text.h"

#include "position_fixture.h"

namespace {

using MoveTextTest = PositionTest;

// The board is ten cells wide, so a square is 21 + file + 10 * rank, both counted from 0: e2 is 21
// + 4 + 10 = 35.
TEST_F(MoveTextTest, SquareText) {
  char buffer[SQUARE_TEXT_SIZE];
  EXPECT_STREQ(square_text(21, buffer), "a1");
  EXPECT_STREQ(square_text(98, buffer), "h8");
  EXPECT_STREQ(square_text(35, buffer), "e2");
  // 29 and 30 lie between h1 and a2, so a test of the range 21 to 98 alone would let them through.
  for (int outside : {0, 20, 29, 30, 99, 119, -5, 500}) EXPECT_STREQ(square_text(outside, buffer), "--");
}

TEST_F(MoveTextTest, BothNotationsOfGeneratedMoves) {
  const struct {
    const char* fen;
    const char* coordinates;
    // C is the knight, R the king and D the queen; x also marks en passant, where the target
    // square is empty.
    const char* console;
  } cases[] = {
      {"k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Cf3xe5"},
      {"k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1", "e1d2", "Re1-d2"},
      {"k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1", "e7e8q", "Pe7-e8D"},
      {"k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1", "e7e8n", "Pe7-e8C"},
      {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "Re8-c8"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "Pe5xd6"},
  };
  for (const auto& c : cases) {
    load(c.fen);
    generate_moves();
    int index = entry(c.coordinates);
    // Stops at a missing move, whose negative index must not reach move_stack.
    ASSERT_GE(index, 0) << c.coordinates;
    char text[CONSOLE_MOVE_TEXT_SIZE];
    EXPECT_STREQ(console_move_text(pos.move_stack[index], text), c.console);
    EXPECT_STREQ(coordinate_text(pos.move_stack[index], text), c.coordinates);
  }
}

}  // namespace
