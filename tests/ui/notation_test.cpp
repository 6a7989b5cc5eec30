// Square parsing and typed moves.
#include "ui/notation.h"

#include "board/make_move.h"
#include "position_fixture.h"

namespace {

using NotationTest = PositionTest;

std::string output_of_move(const char* typed, int& result) {
  // enter_user_move() upper-cases its argument in place, so the typed text is copied into a
  // writable buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%s", typed);
  ::testing::internal::CaptureStdout();
  result = enter_user_move(text);
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// Squares are numbered ten to a rank, with A1 at 21: E2 is 10 * 3 + 5 = 35. Zero means no square.
// Lower case is refused here, so callers must convert first; the bad texts include the characters
// just outside A-H and 1-8.
TEST_F(NotationTest, ParseSquare) {
  EXPECT_EQ(parse_square("E2"), 35);
  EXPECT_EQ(parse_square("A1"), 21);
  EXPECT_EQ(parse_square("H8"), 98);
  for (const char* bad : {"e2", "I1", "A9", "A0", "@1", "", "1A"}) EXPECT_EQ(parse_square(bad), 0) << bad;
}

TEST_F(NotationTest, PlaysTypedMovesInEitherCase) {
  char text[] = "e2e4";
  EXPECT_EQ(enter_user_move(text), 1);
  EXPECT_STREQ(text, "E2E4");
  EXPECT_EQ(pos.board[square_of("e4")], PAWN);
  EXPECT_EQ(pos.game_ply, 1);
  EXPECT_EQ(pos.search_ply, 1);
  // A promotion letter on a move that doesn't promote is ignored.
  char reply[] = "E7E5Q";
  EXPECT_EQ(enter_user_move(reply), 1);
  EXPECT_EQ(pos.board[square_of("e5")], -PAWN);
}

// English and Spanish initials both count: n or c for a knight, b or a for a bishop, r or t for a
// rook. No letter, or an unknown one such as x, gives a queen.
TEST_F(NotationTest, PromotionLetters) {
  const struct {
    const char* typed;
    int piece;
  } cases[] = {{"e7e8", QUEEN},  {"e7e8q", QUEEN}, {"e7e8d", QUEEN}, {"e7e8x", QUEEN},
               {"e7e8n", KNIGHT}, {"e7e8c", KNIGHT}, {"e7e8b", BISHOP}, {"e7e8a", BISHOP},
               {"e7e8r", ROOK},   {"e7e8t", ROOK}};
  for (const auto& c : cases) {
    load("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    int result;
    EXPECT_EQ(output_of_move(c.typed, result), "");
    EXPECT_EQ(result, 1) << c.typed;
    EXPECT_EQ(pos.board[E8], c.piece) << c.typed;
  }
}

// En passant must also clear d5, where the captured pawn stood. Castling is typed as the king's
// two-square step, and the rook has to arrive on f1.
TEST_F(NotationTest, CastlingAndEnPassantAsTyped) {
  load("4k3/8/8/3pP3/8/8/8/4K2R w K d6 0 1");
  char en_passant[] = "e5d6";
  EXPECT_EQ(enter_user_move(en_passant), 1);
  EXPECT_EQ(pos.board[square_of("d5")], EMPTY);
  char king_step[] = "e8f8";
  EXPECT_EQ(enter_user_move(king_step), 1);
  char castle[] = "e1g1";
  EXPECT_EQ(enter_user_move(castle), 1);
  EXPECT_EQ(pos.board[F1], ROOK);
}

// The message names the square where the king would stand after the move, hence d8 for e8d8. A
// refused move must leave the position as it was.
TEST_F(NotationTest, MoveIntoCheckIsRefusedWithTheMessage) {
  const struct {
    const char* fen;
    const char* typed;
    const char* message;
  } cases[] = {
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", "\nRey blanco en e1 en jaque\n"},
      {"4k3/8/8/8/8/8/8/3RK3 b - - 0 1", "e8d8", "\nRey negro en d8 en jaque\n"},
      {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", "e1d2", ""},
  };
  for (const auto& c : cases) {
    load(c.fen);
    Snapshot before = take_snapshot();
    int result;
    EXPECT_EQ(output_of_move(c.typed, result), c.message) << c.typed;
    // The case without a message is a legal move, so the position has changed and the checks below
    // don't apply.
    if (*c.message == 0) continue;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(take_snapshot(), before);
  }
}

// Too short, empty, off the board, or not legal for the side to move: each is refused silently and
// changes nothing.
TEST_F(NotationTest, RefusedWithoutOutput) {
  Snapshot before = take_snapshot();
  for (const char* typed : {"e2", "", "z9z9", "e2e5", "e7e5", "e1g1", "d1d3", "GO"}) {
    int result;
    EXPECT_EQ(output_of_move(typed, result), "") << typed;
    EXPECT_EQ(result, 0) << typed;
    EXPECT_EQ(take_snapshot(), before) << typed;
  }
}

TEST_F(NotationTest, RefusedOnceTheGameHistoryIsFull) {
  pos.game_ply = MAX_GAME_PLY;
  char text[] = "e2e4";
  EXPECT_EQ(enter_user_move(text), 0);
  EXPECT_EQ(pos.board[square_of("e2")], PAWN);
  // One free ply is enough, so the limit itself is the first count refused.
  pos.game_ply = MAX_GAME_PLY - 1;
  EXPECT_EQ(enter_user_move(text), 1);
}

}  // namespace
