// The scores the search's ordering tables give a ply's moves: the hash move,
// the principal-variation move and the killers by their rank, the other quiet
// moves by their history, captures by victim and attacker, promotions and en
// passant by their own ranks; in the capture list, only the principal-variation
// move above the coarse exchange scale.
#include "search/move_ordering.h"

#include <cstring>
#include <string>
#include <vector>

#include "position_fixture.h"

namespace {

// Lists scored by ordering tables of the test's own, empty at its start.
class MoveOrderingTest : public PositionTest {
 protected:
  void SetUp() override {
    PositionTest::SetUp();
    std::memset(&order, 0, sizeof order);
  }

  static inline MoveOrdering order;

  static std::vector<Move> scored_moves() {
    generate_moves(order);
    return list();
  }
  static std::vector<Move> scored_captures() {
    generate_captures(order);
    return list();
  }
  // The score of the generated entry named "e2e4" / "e7e8q".
  static int score_of(const char* text) {
    const int index = entry(text);
    EXPECT_GE(index, 0) << text;
    return index >= 0 ? pos.move_stack[index].score : -1;
  }
};

TEST_F(MoveOrderingTest, QuietScoresFollowTheOrderingInputs) {
  order.history[history_index(PAWN, square_of("e2"), square_of("e4"))] = 4321;
  order.hash_move = {square_of("d2"), square_of("d4")};
  order.killer1[0] = {square_of("d2"), square_of("d4")};
  order.pv_table[0][0] = {square_of("c2"), square_of("c4")};
  order.mate_killer[0] = {square_of("b2"), square_of("b4")};
  order.killer1[1] = {square_of("a2"), square_of("a4")};
  order.killer2[0] = {square_of("g1"), square_of("f3")};
  scored_moves();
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

TEST_F(MoveOrderingTest, PieceMovesScoreAsTheOrderingInputsSay) {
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
    scored_moves();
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

TEST_F(MoveOrderingTest, CaptureScores) {
  for (const CaptureScore& c : capture_scores) {
    load(c.fen);
    scored_moves();
    int index = entry(c.move);
    ASSERT_GE(index, 0) << c.fen;
    EXPECT_EQ(pos.move_stack[index].score, c.score) << c.fen;
    EXPECT_NE(pos.move_stack[index].captured, 0);
  }
}

TEST_F(MoveOrderingTest, CapturesIgnoreKillersButNotTheHashMove) {
  load("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  order.killer1[0] = {square_of("e4"), square_of("d5")};
  scored_moves();
  EXPECT_EQ(pos.move_stack[entry("e4d5")].score, 501500);
  order.hash_move = {square_of("e4"), square_of("d5")};
  scored_moves();
  EXPECT_EQ(pos.move_stack[entry("e4d5")].score, ORDER_HASH);
}

// A queen promotion above every other move, a knight's above the quiet moves,
// a rook's or a bishop's as the plain move, with or without a capture.
TEST_F(MoveOrderingTest, PromotionScores) {
  load("1r2k2K/P7/8/8/8/8/8/8 w - - 0 1");
  scored_moves();
  EXPECT_EQ(score_of("a7a8r"), 0);
  EXPECT_EQ(score_of("a7a8b"), 0);
  EXPECT_EQ(score_of("a7a8q"), score_of("a7a8r") + 600000);
  EXPECT_EQ(score_of("a7a8n"), score_of("a7a8r") + 250000);
  int rook_capture = 16 * 520 - 100 + 520000;
  EXPECT_EQ(score_of("a7b8q"), rook_capture + 600000);
  EXPECT_EQ(score_of("a7b8r"), rook_capture);
  EXPECT_EQ(score_of("a7b8n"), rook_capture + 250000);
}

TEST_F(MoveOrderingTest, HashPromotionLiftsAllFour) {
  load("4k2K/P7/8/8/8/8/8/8 w - - 0 1");
  order.hash_move = {square_of("a7"), square_of("a8")};
  scored_moves();
  EXPECT_EQ(score_of("a7a8q"), ORDER_HASH + 600000);
  EXPECT_EQ(score_of("a7a8r"), ORDER_HASH);
  EXPECT_EQ(score_of("a7a8n"), ORDER_HASH + 250000);
}

TEST_F(MoveOrderingTest, EnPassantCapturesHaveTheirOwnRank) {
  load("K3k3/8/8/2PpP3/8/8/8/8 w - d6 0 1");
  scored_moves();
  EXPECT_EQ(score_of("c5d6"), ORDER_EN_PASSANT);
  EXPECT_EQ(score_of("e5d6"), ORDER_EN_PASSANT);
}

// The capture list's coarse scale: sixteen times the victim's value less the
// attacker's, the moves of a position in the order they are written.
const CaptureScore coarse_scores[] = {
    {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 19100},
    {"4k3/8/8/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 9000},
    {"4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 6000},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1500},
    {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 400},
    {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", -3400},
    {"4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1", "e1f2", 1400},
    {"4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1", "c4b5", 6300},
    {"4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1", "d5b5", 5200},
    {"4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1", "d5c6", 400},
    {"4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1", "d5e6", 8400},
};

TEST_F(MoveOrderingTest, PlainCapturesUseTheCoarseScale) {
  for (const CaptureScore& c : coarse_scores) {
    load(c.fen);
    scored_captures();
    int index = entry(c.move);
    ASSERT_GE(index, 0) << c.fen << " " << c.move;
    EXPECT_EQ(pos.move_stack[index].score, c.score) << c.fen << " " << c.move;
  }
}

// A queen promotion's push and its capture, for each side.
const CaptureScore queen_promotion_scores[] = {
    {"r3k3/1P6/8/8/8/8/8/7K w - - 0 1", "b7b8q", 600000},
    {"r3k3/1P6/8/8/8/8/8/7K w - - 0 1", "b7a8q", 543220},
    {"4k3/8/8/8/3p4/2N1B3/1p6/R3K3 b - - 0 1", "b2b1q", 600000},
    {"4k3/8/8/8/3p4/2N1B3/1p6/R3K3 b - - 0 1", "b2a1q", 543220},
};

TEST_F(MoveOrderingTest, QueenPromotionsLeadTheCaptureList) {
  for (const CaptureScore& c : queen_promotion_scores) {
    load(c.fen);
    scored_captures();
    EXPECT_EQ(score_of(c.move), c.score) << c.fen << " " << c.move;
  }
}

TEST_F(MoveOrderingTest, OnlyThePvMoveLiftsAPlainCapture) {
  load("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  order.hash_move = {square_of("d1"), square_of("d5")};
  scored_captures();
  EXPECT_EQ(pos.move_stack[entry("d1d5")].score, 400);
  order.pv_table[0][0] = {square_of("d1"), square_of("d5")};
  scored_captures();
  EXPECT_EQ(pos.move_stack[entry("d1d5")].score, ORDER_PV);
}

}  // namespace
