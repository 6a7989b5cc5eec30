// Taking back a move after the move was handed to the other side ("white",
// "black", the console's C): the position before the move comes back whole.
#include <sstream>

#include "position_fixture.h"
#include "ui/console.h"
#include "ui/notation.h"

namespace {

using TakebackTest = PositionTest;

struct HandedOverMove {
  const char* fen;
  const char* before;  // moves played first, blank-separated
  const char* move;    // the move that is handed over and taken back
};

// Each type of move that unmaking has to put back: a capture, castling, en
// passant, a capture with promotion, and a king step.
const HandedOverMove handed_over_moves[] = {
    {START_FEN, "e2e4 d7d5", "e4d5"},
    {"4k2r/8/8/8/8/8/8/Q3K3 w k - 0 1", "a1b1", "e8g8"},
    {"r3k3/8/8/8/8/8/8/4K2R b q - 0 1", "", "e8c8"},
    {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", "e2e4", "d4e3"},
    {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "", "a7b8q"},
    {"k7/r7/8/8/8/8/7P/4K3 w - - 0 1", "e1d1 a8b8", "d1e1"},
};

void enter(const std::string& text) {
  std::string word = text;
  ASSERT_EQ(enter_user_move(word.data()), 1) << text;
}

TEST_F(TakebackTest, HandedOverMoveIsTakenBackWhole) {
  for (const HandedOverMove& c : handed_over_moves) {
    load(c.fen);
    std::istringstream before(c.before);
    for (std::string move; before >> move;) enter(move);
    pos.search_ply = 0;
    const Snapshot ahead = take_snapshot();
    enter(c.move);
    give_move_to(-pos.side_to_move);
    EXPECT_EQ(position_fault_text(), "") << c.move;
    take_back(1);
    EXPECT_TRUE(take_snapshot() == ahead) << c.fen << " " << c.move;
    EXPECT_EQ(position_fault_text(), "") << c.fen << " " << c.move;
  }
}

}  // namespace
