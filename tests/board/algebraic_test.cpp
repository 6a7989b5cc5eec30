// Algebraic notation: typed moves in every form and their refusals, SAN as a
// game record writes it, and the FEN record of the position.
#include "board/algebraic.h"

#include <algorithm>

#include "board/fen_text.h"
#include "position_fixture.h"

namespace {

using AlgebraicTest = PositionTest;

// The candidates of a typed text in coordinates, sorted, blank-separated.
std::string candidates(const char* typed) {
  std::vector<std::string> named;
  for (const Move& m : algebraic_candidates(typed)) named.push_back(move_text(m));
  std::sort(named.begin(), named.end());
  std::string joined;
  for (const std::string& move : named) joined += (joined.empty() ? "" : " ") + move;
  return joined;
}

constexpr const char* OPEN_GAME = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/5N2/PPPP1PPP/RNBQKB1R w KQkq f6 0 1";
constexpr const char* KNIGHT_OR_PAWN = "4k3/8/8/8/3p4/2P2N2/8/4K3 w - - 0 1";
constexpr const char* BISHOP_OR_PAWN = "4k3/8/8/1p6/P7/3B4/8/4K3 w - - 0 1";
constexpr const char* QUEEN_OR_PAWN = "4k3/8/8/4p3/3P4/8/7Q/4K3 w - - 0 1";
constexpr const char* B_FILE_OR_BISHOP = "4k3/8/8/4B3/8/2p5/1P6/4K3 w - - 0 1";
constexpr const char* KING_OR_ROOK = "7k/8/8/8/8/8/R7/5K2 w - - 0 1";
constexpr const char* ROOK_TAKES = "7k/8/8/8/8/8/8/R3rK2 w - - 0 1";
constexpr const char* CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
constexpr const char* NO_RIGHTS = "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1";
constexpr const char* PROMOTION = "3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* PINNED_KNIGHT = "4r2k/8/8/8/8/8/4N3/4K2N w - - 0 1";

TEST_F(AlgebraicTest, TypedMovesInEveryForm) {
  const struct {
    const char* fen;
    const char* typed;
    const char* named;  // the candidates in coordinates, "" for none
  } cases[] = {
      // Pawn pushes and captures, en passant, the engine's own long form.
      {START_FEN, "e4", "e2e4"},
      {START_FEN, "E3", "e2e3"},
      {START_FEN, "e2-e4", "e2e4"},
      {START_FEN, "Pe2-e4", "e2e4"},
      {START_FEN, "Pe4", "e2e4"},
      {OPEN_GAME, "exf6", "e5f6"},
      {OPEN_GAME, "exd6", ""},
      {OPEN_GAME, "ed6", ""},
      {OPEN_GAME, "e6", "e5e6"},
      // Pieces in English and Spanish letters, with marks, origins and x.
      {START_FEN, "Nf3", "g1f3"},
      {START_FEN, "Cf3", "g1f3"},
      {START_FEN, "cf3", "g1f3"},
      {START_FEN, "Nf3+", "g1f3"},
      {START_FEN, "Nf3!?", "g1f3"},
      {START_FEN, "Nf3#?!", "g1f3"},
      {START_FEN, "Ngf3", "g1f3"},
      {START_FEN, "N1f3", "g1f3"},
      {START_FEN, "Ng1f3", "g1f3"},
      {START_FEN, "Cg1-f3", "g1f3"},
      {START_FEN, "Cc3", "b1c3"},
      {START_FEN, "Nhf3", ""},
      {START_FEN, "Nxf3", ""},
      {OPEN_GAME, "Ng5", "f3g5"},
      {OPEN_GAME, "Ce5", ""},
      {KNIGHT_OR_PAWN, "Nd4", "f3d4"},
      {ROOK_TAKES, "Txe1", "a1e1"},
      {ROOK_TAKES, "Rxe1+", "a1e1 f1e1"},
      {ROOK_TAKES, "Kxe1", "f1e1"},
      // Capitals that are a piece or a file; R the Spanish king or the English rook.
      {KNIGHT_OR_PAWN, "CXD4", "c3d4 f3d4"},
      {KNIGHT_OR_PAWN, "cxd4", "c3d4 f3d4"},
      {KNIGHT_OR_PAWN, "Nxd4", "f3d4"},
      {KNIGHT_OR_PAWN, "Pxd4", "c3d4"},
      {KNIGHT_OR_PAWN, "c3xd4", "c3d4 f3d4"},  // also a knight of the third rank
      {BISHOP_OR_PAWN, "AXB5", "a4b5 d3b5"},
      {BISHOP_OR_PAWN, "Bxb5", "d3b5"},
      {QUEEN_OR_PAWN, "DXE5", "d4e5 h2e5"},
      {QUEEN_OR_PAWN, "Qxe5", "h2e5"},
      {B_FILE_OR_BISHOP, "BXC3", "b2c3 e5c3"},
      {B_FILE_OR_BISHOP, "Axc3", "e5c3"},
      {KING_OR_ROOK, "Re2", "a2e2 f1e2"},
      {KING_OR_ROOK, "Ke2", "f1e2"},
      {KING_OR_ROOK, "Te2", "a2e2"},
      {KING_OR_ROOK, "Ra8+", "a2a8"},
      {CASTLING, "Rg1", "h1g1"},
      // A pinned piece names no move.
      {PINNED_KNIGHT, "Ng3", "h1g3"},
      {PINNED_KNIGHT, "Nc3", ""},
      // Castling both ways, with letters or zeros; refused without the right or through check.
      {CASTLING, "O-O", "e1g1"},
      {CASTLING, "0-0", "e1g1"},
      {CASTLING, "o-o-o", "e1c1"},
      {CASTLING, "0-0-0+", "e1c1"},
      {CASTLING_BLACK, "O-O", "e8g8"},
      {CASTLING_BLACK, "O-O-O", "e8c8"},
      {CASTLING, "Kg1", ""},
      {NO_RIGHTS, "O-O", ""},
      {NO_RIGHTS, "O-O-O", ""},
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "O-O", ""},
      {CASTLING, "O-O-O-O", ""},
      // Promotions: =D, =Q, the letter alone, R a rook; no piece, a king or a pawn refused.
      {PROMOTION, "e8=D", "e7e8q"},
      {PROMOTION, "e8=Q", "e7e8q"},
      {PROMOTION, "e8Q", "e7e8q"},
      {PROMOTION, "e8D+", "e7e8q"},
      {PROMOTION, "e8=C", "e7e8n"},
      {PROMOTION, "e8N", "e7e8n"},
      {PROMOTION, "e8=R", "e7e8r"},
      {PROMOTION, "e8T", "e7e8r"},
      {PROMOTION, "e8=A", "e7e8b"},
      {PROMOTION, "exd8=D", "e7d8q"},
      {PROMOTION, "Pe7-e8D", "e7e8q"},
      {PROMOTION, "e8", ""},
      {PROMOTION, "exd8", ""},
      {PROMOTION, "e8=", ""},
      {PROMOTION, "e8=K", ""},
      {PROMOTION, "e8=P", ""},
      {START_FEN, "e4Q", ""},
      {START_FEN, "Nf3=Q", ""},
      // Texts that name no move.
      {START_FEN, "Kxe9", ""},
      {START_FEN, "Ni3", ""},
      {START_FEN, "Zf3", ""},
      {START_FEN, "Xe4", ""},
      {START_FEN, "", ""},
      {START_FEN, "+", ""},
      {START_FEN, "e4 ", ""},
      {START_FEN, " e4", ""},
      {START_FEN, "e5", ""},
      {START_FEN, "PGN", ""},
  };
  for (const auto& c : cases) {
    load(c.fen);
    Snapshot before = take_snapshot();
    EXPECT_EQ(candidates(c.typed), c.named) << c.fen << " / " << c.typed;
    EXPECT_TRUE(take_snapshot() == before) << c.typed;
  }
}

TEST_F(AlgebraicTest, OverLongTextsAreRefusedWhole) {
  std::string text(79, 'e');
  EXPECT_EQ(candidates(text.c_str()), "");
  EXPECT_EQ(candidates(("e4" + std::string(15, '!')).c_str()), "");
  EXPECT_EQ(candidates(("e4" + std::string(14, '!')).c_str()), "e2e4");
}

TEST_F(AlgebraicTest, SanOfEachKindOfMove) {
  const struct {
    const char* fen;
    const char* move;
    const char* san;
  } cases[] = {
      {START_FEN, "e2e4", "e4"},
      {START_FEN, "g1f3", "Nf3"},
      {OPEN_GAME, "e5f6", "exf6"},
      {OPEN_GAME, "f3g5", "Ng5"},
      {KNIGHT_OR_PAWN, "c3d4", "cxd4"},
      {KNIGHT_OR_PAWN, "f3d4", "Nxd4"},
      {CASTLING, "e1g1", "O-O"},
      {CASTLING, "e1c1", "O-O-O"},
      {CASTLING_BLACK, "e8c8", "O-O-O"},
      {CASTLING, "a1a8", "Rxa8+"},
      {PROMOTION, "e7e8q", "e8=Q+"},
      {PROMOTION, "e7e8n", "e8=N"},
      {PROMOTION, "e7d8r", "exd8=R+"},
      // A rival tells the file, else the rank, else both; a pinned rival is none.
      {"8/7k/8/8/8/8/8/R4RK1 w - - 0 1", "a1d1", "Rad1"},
      {"8/7k/8/R7/8/8/8/R5K1 w - - 0 1", "a1a3", "R1a3"},
      {"8/7k/8/8/8/Q7/8/Q1Q3K1 w - - 0 1", "a1b2", "Qa1b2"},
      {"8/7k/8/8/8/Q7/8/Q1Q3K1 w - - 0 1", "c1b2", "Qcb2"},
      {"8/7k/8/8/8/Q7/8/Q1Q3K1 w - - 0 1", "a3b2", "Q3b2"},
      {PINNED_KNIGHT, "h1g3", "Ng3"},
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4", "Qh4#"},
  };
  for (const auto& c : cases) {
    load(c.fen);
    generate_moves();
    int index = entry(c.move);
    ASSERT_GE(index, 0) << c.move;
    Snapshot before = take_snapshot();
    char san[SAN_TEXT_SIZE];
    EXPECT_STREQ(san_text(pos.move_stack[index], san), c.san) << c.fen;
    EXPECT_TRUE(take_snapshot() == before) << c.move;
    // What is written reads back as the move (beside a piece that its file
    // letter may also stand for, as in "cxd4").
    EXPECT_NE(candidates(san).find(c.move), std::string::npos) << san;
  }
}

TEST_F(AlgebraicTest, FenOfThePosition) {
  char fen[FEN_TEXT_SIZE];
  EXPECT_STREQ(fen_text(fen), START_FEN);
  play("e2e4");
  EXPECT_STREQ(fen_text(fen), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  play("g8f6");
  EXPECT_STREQ(fen_text(fen), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 1");
  for (const char* record : {OPEN_GAME, NO_RIGHTS, PROMOTION, "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1",
                             "4k3/8/8/8/2pP4/8/8/4K3 b - d3 0 1"}) {
    load(record);
    EXPECT_STREQ(fen_text(fen), record);
  }
  // A right is gone once its rook has moved, even when the rook is back.
  load(CASTLING);
  play("h1h2");
  play("a8a7");
  play("h2h1");
  EXPECT_STREQ(fen_text(fen), "4k2r/r7/8/8/8/8/8/R3K2R b Qk - 3 1");
}

}  // namespace
