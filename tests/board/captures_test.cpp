// The quiescence generator: captures and queen promotions only.
#include "board/captures.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "legal_moves.h"
#include "position_fixture.h"

namespace {

using CapturesTest = PositionTest;

using Texts = std::vector<std::string>;

TEST_F(CapturesTest, StartPositionHasNone) {
  captures();
  EXPECT_EQ(pos.first_move[1], pos.first_move[0]);
}

TEST_F(CapturesTest, QueenPromotionsOnlyPushFirst) {
  load("r3k3/1P6/8/8/8/8/8/7K w - - 0 1");
  std::vector<Move> list = captures();
  EXPECT_EQ(texts(list), (Texts{"b7b8q", "b7a8q"}));
  EXPECT_EQ(list[0].captured, 0);
  EXPECT_EQ(list[1].captured, ROOK);
}

TEST_F(CapturesTest, NoEnPassantHere) {
  load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EXPECT_TRUE(captures().empty());
}

// Scan order, each piece's directions, rays stopping at the first piece; each
// plain capture scored from its victim and its attacker's coarse value.
TEST_F(CapturesTest, WhiteGenerationOrder) {
  load("4k3/8/2p1r3/1n1Q4/2P5/1B6/5n2/R3K3 w - - 0 1");
  std::vector<Move> list = captures();
  EXPECT_EQ(texts(list), (Texts{"e1f2", "c4b5", "d5b5", "d5c6", "d5e6"}));
  std::vector<int> scores;
  for (const Move& m : list) scores.push_back(m.score);
  EXPECT_EQ(scores, (std::vector<int>{25000, 20100, 21200, 11200, 41200}));
}

TEST_F(CapturesTest, BlackGenerationOrder) {
  load("4k3/8/8/8/3p4/2N1B3/1p6/R3K3 b - - 0 1");
  std::vector<Move> list = captures();
  EXPECT_EQ(texts(list), (Texts{"d4c3", "d4e3", "b2b1q", "b2a1q"}));
}

TEST_F(CapturesTest, OpponentKingIsNeverATarget) {
  load("k7/8/8/4P3/4N3/8/8/3RK3 w - - 0 1");
  pos.board[A8] = EMPTY;
  pos.board[square_of("d6")] = -KING;
  pos.king_square[BLACK] = square_of("d6");
  collect_piece_bits();
  for (const Move& m : captures()) EXPECT_NE(m.to, square_of("d6")) << move_text(m);
}

// The generator passes over pieces with nothing on their lines and reads rays
// from the pieces' bits; whatever it skips, it must still write every capture
// and queen promotion that the full generator writes (en passant aside), down
// to bare kings facing a promotion. Random lines from tactical positions and
// pawn races.
using MoveFacts = std::tuple<int, int, int, int>;

std::vector<MoveFacts> sorted_facts(const std::vector<Move>& moves) {
  std::vector<MoveFacts> facts;
  for (const Move& m : moves) facts.emplace_back(m.from, m.to, m.captured, m.promotion);
  std::sort(facts.begin(), facts.end());
  return facts;
}

const char* const random_line_starts[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - 0 1",
    "7k/PPP5/8/8/8/8/5ppp/K7 w - - 0 1",
    "4k3/1P4p1/8/2n5/8/5N2/1p4P1/4K3 b - - 0 1",
};

// Visits every position of random lines from each start with its FEN.
template <typename Visit>
void on_random_lines(Visit visit) {
  std::mt19937 random(5u);
  for (const char* fen : random_line_starts) {
    for (int line = 0; line < 12; ++line) {
      ASSERT_EQ(read_fen(fen), nullptr) << fen;
      walk_random_line(random, MAX_PLY - 2, [&] { visit(fen); });
    }
  }
}

TEST_F(CapturesTest, SameCapturesAsTheFullGeneratorOverRandomLines) {
  on_random_lines([](const char* fen) {
    std::vector<Move> expected;
    for (const Move& m : moves())
      if (m.ep_victim == 0 && (m.promotion == QUEEN || (m.promotion == 0 && m.captured != 0)))
        expected.push_back(m);
    ASSERT_EQ(sorted_facts(captures()), sorted_facts(expected)) << fen << " ply " << pos.search_ply;
  });
}

// The search picks by score and list position, so a list cut down to the
// dearer victims must be the whole list with the cheaper plain captures left
// out, in the same order with the same scores.
using ListedFacts = std::tuple<int, int, int, int, int>;

std::vector<ListedFacts> listed_facts(const std::vector<Move>& moves) {
  std::vector<ListedFacts> facts;
  for (const Move& m : moves) facts.emplace_back(m.from, m.to, m.captured, m.promotion, m.score);
  return facts;
}

TEST_F(CapturesTest, DearerVictimsOnlyLeaveTheRestAsTheWholeListHasThem) {
  on_random_lines([](const char* fen) {
    const MovePair first = {square_of("e5"), square_of("f7")};
    const std::vector<Move> whole = captures(PAWN, first);
    for (int lowest = PAWN; lowest <= KING; ++lowest) {
      std::vector<Move> expected;
      for (const Move& m : whole)
        if (m.promotion != 0 || m.captured >= lowest) expected.push_back(m);
      ASSERT_EQ(listed_facts(captures(lowest, first)), listed_facts(expected))
          << fen << " ply " << pos.search_ply << " from kind " << lowest;
    }
  });
}

TEST_F(CapturesTest, CaptureKeysAreTheKeysAfterTheMoves) {
  on_random_lines([](const char* fen) {
    const CaptureKeys keys;
    for (const Move& m : captures())
      ASSERT_EQ(keys.after(m), key_after(m))
          << fen << " ply " << pos.search_ply << " " << move_text(m);
  });
}

}  // namespace
