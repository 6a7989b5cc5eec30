#include <string>

#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/root.h"
#include "search_fixture.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One engine move in the console (or protocol) form; returns what it printed.
std::string engine_move(const char* fen, int depth_limit, int protocol = 0) {
  set_position(fen, depth_limit);
  xboard_mode = protocol;
  testing::internal::CaptureStdout();
  root_search();
  std::string out = testing::internal::GetCapturedStdout();
  xboard_mode = 0;
  return out;
}

TEST(RootSearch, MateInOneIsPlayedAndAnnounced) {
  std::string out = engine_move("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6);
  EXPECT_EQ(last_move(), "a1a8");
  EXPECT_TRUE(contains(out, "Mi jugada: Ta1-a8                           \n ")) << out;
  EXPECT_TRUE(contains(out, " NEGRAS JUEGAN  \n\n\n blancas ganan JAQUE MATE   ")) << out;

  out = engine_move("r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 6);
  EXPECT_EQ(last_move(), "a8a1");
  EXPECT_TRUE(contains(out, " BLANCAS JUEGAN \n\n\n negras ganan JAQUE MATE   ")) << out;
}

TEST(RootSearch, MateInTwoIsAnnouncedWithItsLength) {
  std::string out = engine_move("k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 8);
  EXPECT_TRUE(contains(out, "\n MATE en 1  ")) << out;
}

TEST(RootSearch, NoLegalMoveEndsTheGameWithoutAMove) {
  struct Case {
    const char* fen;
    int protocol;
    const char* text;
  };
  const Case cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 0, "\n MATE!!...\n"},
      {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 0, "\n TABLAS AHOGADO!!...\n"},
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1, ""},
      {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 1, "1/2-1/2 {Stalemate}\n"},
  };
  for (const Case& c : cases) {
    std::string out = engine_move(c.fen, 6, c.protocol);
    std::uint64_t key = position_key;
    EXPECT_EQ(out, c.text) << c.fen;
    EXPECT_EQ(game_ply, 0) << c.fen;
    setup_position(c.fen);
    EXPECT_EQ(position_key, key);
  }
}

TEST(RootSearch, OneLegalMoveIsPlayedAfterIterationFive) {
  std::string out = engine_move("k7/8/8/8/8/8/8/1R5K b - - 0 1", 20);
  EXPECT_EQ(last_move(), "a8a7");
  EXPECT_TRUE(contains(out, " Ply ( 5)  Analizando..(")) << out;
  EXPECT_FALSE(contains(out, " Ply ( 6)")) << out;
  EXPECT_EQ(iteration_depth, 5);
}

TEST(RootSearch, DepthZeroPlaysTheFirstSortedEntryUnsearched) {
  std::string out = engine_move("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
  EXPECT_EQ(last_move(), "b1a3");
  EXPECT_EQ(nodes + qnodes, 0);
  EXPECT_TRUE(contains(out, "Mi jugada: Cb1-a3")) << out;

  // Entry 0, the pinned knight taking the queen, was never searched: the
  // first legal entry is played instead.
  out = engine_move("4r1k1/8/8/8/3q4/8/4N3/4K3 w - - 0 1", 0, 1);
  EXPECT_EQ(out, "move e1f1  \n");
}

TEST(RootSearch, NoMoveOnceTheGameHistoryIsFull) {
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2);
  game_ply = MAX_GAME_PLY;
  testing::internal::CaptureStdout();
  root_search();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(game_ply, MAX_GAME_PLY);
  EXPECT_EQ(side_to_move, WHITE);
  game_ply = 0;
}

TEST(RootSearch, ProtocolFormPrintsOnlyThinkingAndTheMove) {
  std::string out = engine_move("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6, 1);
  EXPECT_EQ(out, "move a1a8  \n");
}

TEST(RootSearch, SameSearchVisitsTheSameNodes) {
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  engine_move(fen, 7, 1);
  long first = nodes + qnodes;
  std::string move = last_move();
  engine_move(fen, 7, 1);
  EXPECT_EQ(nodes + qnodes, first);
  EXPECT_EQ(last_move(), move);
  EXPECT_GT(first, 1000);
}

// alpha_beta on a position reached by moves of the game, below a root.
class DrawRules : public ::testing::Test {
 protected:
  void SetUp() override {
    set_position("4k3/8/8/8/8/8/8/Q3K1N1 w - - 0 1");
    iteration_depth = 1;
  }
  static int score(int depth) {
    nodes = 0;
    return alpha_beta(-MATE_SCORE, MATE_SCORE, depth, 1, CHECK_UNKNOWN);
  }
};

TEST_F(DrawRules, RepeatedPositionScoresZero) {
  play("g1f3");
  play("e8d8");
  int unrepeated = score(2);
  EXPECT_GT(unrepeated, 500);
  play("f3g1");
  play("d8e8");
  EXPECT_EQ(score(3), 0);
  EXPECT_EQ(nodes, 1);
  play("a1a2");
  EXPECT_LT(score(2), -500);
}

TEST_F(DrawRules, FiftyMoveRuleScoresZero) {
  play("g1f3");
  halfmove_clock = 99;
  EXPECT_LT(score(1), -500);
  EXPECT_EQ(score(2), 0);  // every reply reaches the hundredth ply
  halfmove_clock = 100;
  EXPECT_EQ(score(2), 0);
  EXPECT_EQ(nodes, 1);
}

// However far check extensions or captures in check go, a node at the last
// ply the tables hold answers with the static evaluation and lists nothing.
TEST(PlyLimit, LastPlyAnswersWithTheEvaluation) {
  set_position("4k3/8/8/8/8/8/4q3/4K3 w - - 0 1");
  iteration_depth = 1;
  search_ply = MAX_PLY - 1;
  first_move[MAX_PLY] = -1;
  int expected = evaluate(-MATE_SCORE, MATE_SCORE);
  EXPECT_EQ(alpha_beta(-MATE_SCORE, MATE_SCORE, 5, 1, IN_CHECK), expected);
  EXPECT_EQ(quiescence(-MATE_SCORE, MATE_SCORE, -3, CHECK_UNKNOWN), expected);
  EXPECT_EQ(first_move[MAX_PLY], -1);
  search_ply = 0;
}

}  // namespace
