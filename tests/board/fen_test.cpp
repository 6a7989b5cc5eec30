// Reading FEN records: the fields, the rights and target square they may
// give, and the records the board refuses, with why.
#include "board/fen.h"

#include <string>

#include "position_fixture.h"

namespace {

using FenTest = PositionTest;

TEST_F(FenTest, NoCastlingField) {
  load("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
  EXPECT_EQ(counters_text(), "00011000/11111111/11111111/11111111/11111111/11111111/11111111/00011000");
  EXPECT_EQ(pos.has_castled[WHITE], 1);
  EXPECT_EQ(pos.has_castled[BLACK], 1);
}

TEST_F(FenTest, SideAndEnPassantFields) {
  load("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(pos.side_to_move, BLACK);
  EXPECT_EQ(pos.ep_square, 45);
  EXPECT_TRUE(key_matches_scratch());
  load("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2");
  EXPECT_EQ(pos.side_to_move, WHITE);
  EXPECT_EQ(pos.ep_square, 74);
  // A target square that no double step can have left is dropped.
  load("4k3/8/8/8/8/8/8/4K3 w - e3 0 1");
  EXPECT_EQ(pos.ep_square, 0);
  load("4k3/8/8/8/8/8/8/4K3 b - a 0 1");
  EXPECT_EQ(pos.ep_square, 0);
}

// The target square counts only where the double step can have been made: the
// square passed and the start square are empty, and a pawn of the side that
// moved stands just past the target.
TEST_F(FenTest, EnPassantFieldNeedsAPossibleDoubleStep) {
  struct Case {
    const char* fen;
    int ep;
  };
  const Case cases[] = {
      {"3rk3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", D6},
      {"3rk3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0},   // start square taken
      {"3rk3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", 0},   // passed square taken
      {"3rk3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0},      // no pawn past the target
      {"3rk3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", 0},     // the pawn is the mover's own
      {"3rk3/8/8/3bP3/8/8/8/4K3 w - d6 0 1", 0},     // a piece, not a pawn
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", E3},
      {"4k3/8/8/8/3pP3/8/4B3/4K3 b - e3 0 1", 0},    // start square taken
      {"4k3/8/8/8/3pP3/4N3/8/4K3 b - e3 0 1", 0},    // passed square taken
      {"4k3/8/8/8/3pp3/8/8/4K3 b - e3 0 1", 0},      // the pawn is the mover's own
  };
  for (const Case& c : cases) {
    load(c.fen);
    EXPECT_EQ(pos.ep_square, c.ep) << c.fen;
    EXPECT_EQ(position_fault_text(), "") << c.fen;
  }
}

TEST_F(FenTest, CastlingLetterNeedsKingAndRookAtHome) {
  load("4k3/8/8/8/8/8/8/4K2R w KQ - 0 1");
  EXPECT_EQ(pos.square_move_count[E1], 0);
  EXPECT_EQ(pos.square_move_count[H1], 0);
  EXPECT_EQ(pos.square_move_count[A1], 1);
  load("r3k3/8/8/8/8/8/8/3K3R w Kq - 0 1");
  EXPECT_EQ(pos.square_move_count[E1], 1);
  EXPECT_EQ(pos.has_castled[WHITE], 1);
  EXPECT_EQ(pos.square_move_count[E8], 0);
  EXPECT_EQ(pos.square_move_count[A8], 0);
  EXPECT_EQ(pos.has_castled[BLACK], 0);
}

// The right of one wing gives none to the rook of the other.
TEST_F(FenTest, OneWingRight) {
  load("r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1");
  EXPECT_EQ(pos.square_move_count[E1], 0);
  EXPECT_EQ(pos.square_move_count[A1], 0);
  EXPECT_EQ(pos.square_move_count[H1], 1);
  EXPECT_EQ(pos.square_move_count[E8], 0);
  EXPECT_EQ(pos.square_move_count[H8], 0);
  EXPECT_EQ(pos.square_move_count[A8], 1);
}

// What the generators and the evaluation cannot work on is refused, saying why.
TEST_F(FenTest, RefusedRecordsSayWhy) {
  struct Case {
    const char* fen;
    const char* refusal;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "the placement runs past the board"},
      {"4k4/8/8/8/8/8/8/4K3 w - - 0 1", "the placement runs past the board"},
      {"4k3/8/8/8/8/8/8/4K3 - - 0 1", "the record gives no side to move"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "each side needs exactly one king"},
      {"4k3/pppppppp/nnnnnnnn/n7/8/8/8/4K3 w - - 0 1", "a side has too many men"},
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 b - - 0 1", "a side has too many pawns"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on a back rank"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "the side to move could take the king"},
  };
  for (const Case& c : cases) {
    const char* refusal = read_fen(c.fen);
    EXPECT_STREQ(refusal != nullptr ? refusal : "taken", c.refusal) << c.fen;
  }
}

}  // namespace
