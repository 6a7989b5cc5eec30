// Generation order, ordering scores, castling conditions and en passant.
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
  EXPECT_EQ(pos.first_move[1], 20);
}

TEST_F(MovegenTest, BlackScansFromTheEighthRank) {
  pos.side_to_move = BLACK;
  Texts list = texts(moves());
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list[0], "g8h6");
  EXPECT_EQ(list[1], "g8f6");
}

TEST_F(MovegenTest, QuietScoresFollowTheOrderingInputs) {
  order.history[history_index(PAWN, square_of("e2"), square_of("e4"))] = 4321;
  order.hash_move = {square_of("d2"), square_of("d4")};
  order.killer1[0] = {square_of("d2"), square_of("d4")};
  order.pv_table[0][0] = {square_of("c2"), square_of("c4")};
  order.mate_killer[0] = {square_of("b2"), square_of("b4")};
  order.killer1[1] = {square_of("a2"), square_of("a4")};
  order.killer2[0] = {square_of("g1"), square_of("f3")};
  moves();
  EXPECT_EQ(pos.move_stack[entry("d2d4")].score, ORDER_HASH);
  EXPECT_EQ(pos.move_stack[entry("c2c4")].score, ORDER_PV);
  EXPECT_EQ(pos.move_stack[entry("b2b4")].score, ORDER_MATE_KILLER);
  EXPECT_EQ(pos.move_stack[entry("g1f3")].score, ORDER_KILLER2);
  EXPECT_EQ(pos.move_stack[entry("a2a4")].score, 0);
  EXPECT_EQ(pos.move_stack[entry("e2e4")].score, 4321);
}

// The pieces' moves under each type of remembered move, with the piece on a
// remembered move's origin also going to another one's target (d1e2), and
// unset moves, whose square 0 is no square a piece stands on.
struct OrderingCase {
  const char* hash;
  const char* pv;
  const char* mate_killer;
  const char* killer1;
  const char* killer2;
  const char* move;
  int history;
  int score;
};

const OrderingCase ordering_cases[] = {
    {"d1d5", nullptr, nullptr, nullptr, nullptr, "d1d5", 0, ORDER_HASH},
    {nullptr, "d1d5", nullptr, nullptr, nullptr, "d1d5", 0, ORDER_PV},
    {nullptr, nullptr, "d1d5", nullptr, nullptr, "d1d5", 0, ORDER_MATE_KILLER},
    {nullptr, nullptr, nullptr, "d1d5", nullptr, "d1d5", 0, 16 * 100 - 990 + 400000},
    {nullptr, nullptr, nullptr, "d1d3", nullptr, "d1d3", 0, ORDER_KILLER1},
    {nullptr, nullptr, nullptr, nullptr, "h1h4", "h1h4", 0, ORDER_KILLER2},
    {nullptr, nullptr, nullptr, "d1d2", "e1e2", "d1e2", 77, 77},
    {nullptr, nullptr, nullptr, "d1d2", "e1e2", "e1e2", 0, ORDER_KILLER2},
    {"d1d4", "d1d4", nullptr, nullptr, nullptr, "d1d4", 0, ORDER_HASH},
    {"e1g1", nullptr, nullptr, nullptr, nullptr, "e1g1", 0, ORDER_HASH},
    {nullptr, nullptr, nullptr, "e1f1", nullptr, "e1f1", 0, ORDER_KILLER1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "a1a3", 55, 55},
};

MovePair pair_of(const char* text) {
  if (text == nullptr) return {0, 0};
  std::string squares(text);
  return {square_of(squares.substr(0, 2).c_str()), square_of(squares.substr(2, 2).c_str())};
}

TEST_F(MovegenTest, PieceMovesScoreAsTheOrderingInputsSay) {
  for (const OrderingCase& c : ordering_cases) {
    load("4k3/8/8/3p4/8/8/8/R2QK2R w K - 0 1");
    std::memset(&order, 0, sizeof order);
    order.hash_move = pair_of(c.hash);
    order.pv_table[0][0] = pair_of(c.pv);
    order.mate_killer[0] = pair_of(c.mate_killer);
    order.killer1[0] = pair_of(c.killer1);
    order.killer2[0] = pair_of(c.killer2);
    const MovePair played = pair_of(c.move);
    order.history[history_index(pos.board[played.from], played.from, played.to)] = c.history;
    moves();
    int index = entry(c.move);
    ASSERT_GE(index, 0) << c.move;
    EXPECT_EQ(pos.move_stack[index].score, c.score) << c.move;
  }
}

struct CaptureScore {
  const char* fen;
  const char* move;
  int score;
};

// Pawn takes queen, pawn takes pawn, knight takes bishop, bishop takes knight,
// queen takes pawn, king takes pawn.
const CaptureScore capture_scores[] = {
    {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 535740},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 501500},
    {"4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 504960},
    {"4k3/8/8/3n4/8/8/6B1/4K3 w - - 0 1", "g2d5", 504790},
    {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 400610},
    {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 399600},
};

TEST_F(MovegenTest, CaptureScores) {
  for (const CaptureScore& c : capture_scores) {
    load(c.fen);
    moves();
    int index = entry(c.move);
    ASSERT_GE(index, 0) << c.fen;
    EXPECT_EQ(pos.move_stack[index].score, c.score) << c.fen;
    EXPECT_NE(pos.move_stack[index].captured, 0);
  }
}

TEST_F(MovegenTest, CapturesIgnoreKillersButNotTheHashMove) {
  load("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  order.killer1[0] = {square_of("e4"), square_of("d5")};
  moves();
  EXPECT_EQ(pos.move_stack[entry("e4d5")].score, 501500);
  order.hash_move = {square_of("e4"), square_of("d5")};
  moves();
  EXPECT_EQ(pos.move_stack[entry("e4d5")].score, ORDER_HASH);
}

TEST_F(MovegenTest, PromotionOrderAndScores) {
  load("1r2k2K/P7/8/8/8/8/8/8 w - - 0 1");
  std::vector<Move> list = moves();
  ASSERT_GE(list.size(), 8u);
  EXPECT_EQ(texts({list.begin(), list.begin() + 8}),
            (Texts{"a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8r", "a7b8b", "a7b8n"}));
  int push[4] = {list[0].score, list[1].score, list[2].score, list[3].score};
  EXPECT_EQ(push[1], 0);
  EXPECT_EQ(push[2], 0);
  EXPECT_EQ(push[0], push[1] + 600000);
  EXPECT_EQ(push[3], push[1] + 250000);
  int rook_capture = 16 * 520 - 100 + 520000;
  EXPECT_EQ(list[4].score, rook_capture + 600000);
  EXPECT_EQ(list[5].score, rook_capture);
  EXPECT_EQ(list[7].score, rook_capture + 250000);
  EXPECT_EQ(list[7].captured, ROOK);
  EXPECT_EQ(list[7].promotion, KNIGHT);
}

TEST_F(MovegenTest, HashPromotionLiftsAllFour) {
  load("4k2K/P7/8/8/8/8/8/8 w - - 0 1");
  order.hash_move = {square_of("a7"), square_of("a8")};
  std::vector<Move> list = moves();
  EXPECT_EQ(list[0].score, ORDER_HASH + 600000);
  EXPECT_EQ(list[1].score, ORDER_HASH);
  EXPECT_EQ(list[3].score, ORDER_HASH + 250000);
}

TEST_F(MovegenTest, EnPassantBothCapturersOnceAfterFirstPawn) {
  load("K3k3/8/8/2PpP3/8/8/8/8 w - d6 0 1");
  std::vector<Move> list = moves();
  Texts names = texts(list);
  // c5's own moves, then both en-passant captures, then e5's moves.
  EXPECT_EQ(Texts(names.begin(), names.begin() + 4), (Texts{"c5c6", "e5d6", "c5d6", "e5e6"}));
  for (int i : {1, 2}) {
    EXPECT_EQ(list[i].captured, PAWN);
    EXPECT_EQ(list[i].ep_victim, square_of("d5"));
    EXPECT_EQ(list[i].score, ORDER_EN_PASSANT);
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
  make_move(entry("e2e4"));
  pos.side_to_move = WHITE;
  pos.search_ply = 0;
  for (const Move& m : moves()) EXPECT_EQ(m.ep_victim, 0) << move_text(m);
  load("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  pos.board[square_of("e6")] = -KNIGHT;
  collect_piece_bits();
  for (const Move& m : moves()) EXPECT_EQ(m.ep_victim, 0) << move_text(m);
}

TEST_F(MovegenTest, OpponentKingIsNeverATarget) {
  load("k7/8/8/4P3/4N3/8/8/3RK3 w - - 0 1");
  pos.board[A8] = EMPTY;
  pos.board[square_of("d6")] = -KING;
  pos.king_square[BLACK] = square_of("d6");
  collect_piece_bits();
  for (const Move& m : moves()) EXPECT_NE(m.to, square_of("d6")) << move_text(m);
}

struct CastlingCase {
  const char* fen;
  const char* present;  // castling moves expected, space separated
};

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
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
}

}  // namespace
