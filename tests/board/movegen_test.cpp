// Generation order and fields, castling conditions and en passant.
#include "board/movegen.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "position_fixture.h"

namespace {

using MovegenTest = PositionTest;
using Texts = std::vector<std::string>;

TEST_F(MovegenTest, StartPositionOrderAndFields) {
  std::vector<Move> list = moves();
  // White's squares are scanned upward from a1, and blocked pieces add nothing. A knight tries +19
  // before +21: from b1, 22 + 19 = 41 is a3 and 22 + 21 = 43 is c3.
  EXPECT_EQ(texts(list), (Texts{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3",
                                "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}));
  for (const Move& m : list) {
    EXPECT_EQ(m.captured, 0);
    EXPECT_EQ(m.promotion, 0);
    EXPECT_EQ(m.castle, NO_CASTLE);
    EXPECT_EQ(m.ep_victim, 0);
    EXPECT_EQ(m.score, 0);
  }
  // The list of ply 0 fills entries 0 to 19, so the next one starts at 20.
  EXPECT_EQ(pos.first_move[1], 20);
}

TEST_F(MovegenTest, BlackScansFromTheEighthRank) {
  pos.side_to_move = BLACK;
  Texts list = texts(moves());
  ASSERT_EQ(list.size(), 20u);
  // For Black both the scan and the offsets are reversed: the g8 knight comes before the b8 one
  // and goes first to 97 - 19 = 78, h6.
  EXPECT_EQ(list[0], "g8h6");
  EXPECT_EQ(list[1], "g8f6");
}

TEST_F(MovegenTest, PromotionOrderAndFields) {
  load("1r2k2K/P7/8/8/8/8/8/8 w - - 0 1");
  std::vector<Move> list = moves();
  ASSERT_GE(list.size(), 8u);
  EXPECT_EQ(texts({list.begin(), list.begin() + 8}),
            (Texts{"a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8r", "a7b8b", "a7b8n"}));
  // Entry 7 is a7b8n. The captured field holds the bare piece type, although the board has -ROOK
  // on b8.
  EXPECT_EQ(list[7].captured, ROOK);
  EXPECT_EQ(list[7].promotion, KNIGHT);
}

TEST_F(MovegenTest, EnPassantBothCapturersOnceAfterFirstPawn) {
  load("K3k3/8/8/2PpP3/8/8/8/8 w - d6 0 1");
  std::vector<Move> list = moves();
  Texts names = texts(list);
  // c5's own moves, then both en-passant captures, then e5's moves.
  EXPECT_EQ(Texts(names.begin(), names.begin() + 4), (Texts{"c5c6", "e5d6", "c5d6", "e5e6"}));
  // The target d6 is empty, so the move has to carry the victim's own square, d5, separately.
  for (int i : {1, 2}) {
    EXPECT_EQ(list[i].captured, PAWN);
    EXPECT_EQ(list[i].ep_victim, square_of("d5"));
  }
  EXPECT_EQ(std::count(names.begin(), names.end(), "c5d6"), 1);
  // Black: the king first, then the e-pawn, then the captures from ep + 9 and ep + 11.
  load("4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1");
  EXPECT_EQ(texts(moves()), (Texts{"e8f8", "e8d8", "e8f7", "e8e7", "e8d7", "e4e3", "c4d3", "e4d3",
                                   "c4c3"}));
}

// After a double step, handing the move back to the side that made it must not
// let it take a pawn that is not there.
TEST_F(MovegenTest, StaleEnPassantTargetGivesNoCapture) {
  load("4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1");
  generate_moves();
  // After e2e4 the pawn on d2 stands where a capturer on e3 would, at 45 - 11 = 34, so the offset
  // alone would accept it.
  make_move(entry("e2e4"));
  pos.side_to_move = WHITE;
  pos.search_ply = 0;
  for (const Move& m : moves()) EXPECT_EQ(m.ep_victim, 0) << move_text(m);
  load("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  // With a knight on the target square, d5xe6 is an ordinary capture. The board is written
  // directly, so the piece bits must be rebuilt before generating.
  pos.board[square_of("e6")] = -KNIGHT;
  collect_piece_bits();
  for (const Move& m : moves()) EXPECT_EQ(m.ep_victim, 0) << move_text(m);
}

TEST_F(MovegenTest, OpponentKingIsNeverATarget) {
  load("k7/8/8/4P3/4N3/8/8/3RK3 w - - 0 1");
  pos.board[A8] = EMPTY;
  // Here the e5 pawn, the e4 knight and the d1 rook could all reach the king. Its board cell, king
  // square and piece bits must change together.
  pos.board[square_of("d6")] = -KING;
  pos.king_square[BLACK] = square_of("d6");
  collect_piece_bits();
  for (const Move& m : moves()) EXPECT_NE(m.to, square_of("d6")) << move_text(m);
}

struct CastlingCase {
  const char* fen;
  const char* present;  // castling moves expected, space separated
};

// An attack on e1 or on the square the king crosses bars castling at generation. An attacked b1
// does not matter, since only the rook passes it, and an attacked g1 is left to the check after
// the move.
const CastlingCase castling_cases[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e1c1"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8 e8c8"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", "e1c1"},
    {"r3k2r/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1g1"},        // b1 occupied
    {"r3k2r/8/8/8/8/8/8/R3K1NR w KQ - 0 1", "e1c1"},        // g1 occupied
    {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1"},
    {"4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", "e1g1 e1c1"},    // g1 attacked only
    {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1c1"},         // f1 attacked
    {"4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1", "e1g1"},         // d1 attacked
    {"4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", "e1g1 e1c1"},    // b1 attacked only
    {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", ""},             // in check
    {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", ""},
};

TEST_F(MovegenTest, CastlingConditions) {
  for (const CastlingCase& c : castling_cases) {
    load(c.fen);
    std::string found;
    for (const Move& m : moves()) {
      if (m.castle == NO_CASTLE) continue;
      // The last digit of a square gives its file, so g1 = 27 yields 7 and c1 = 23 yields 3.
      EXPECT_EQ(m.castle, m.to % 10 == 7 ? KING_SIDE : QUEEN_SIDE);
      if (!found.empty()) found += ' ';
      found += move_text(m);
    }
    EXPECT_EQ(found, c.present) << c.fen;
  }
}

TEST_F(MovegenTest, CastlingIntoAttackIsRejectedAfterTheMove) {
  load("4k3/8/8/8/8/8/6r1/4K2R w K - 0 1");
  moves();
  make_move(entry("e1g1"));
  // The move has been made even though it is refused, so it still has to be taken back.
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
}

}  // namespace
