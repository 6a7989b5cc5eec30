/*
 * Runs the root search, and alpha_beta and quiescence directly, on small positions whose right
 * answer is known, and checks the outcome, move, score, node counts and reported depths. All of
 * them work on the shared pos and search globals, so set_position comes first and any field a test
 * forces is written after it. Tests that force the game or search ply put it back to zero at the
 * end.
 */
#include <string>

#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/root.h"
#include "search_fixture.h"

namespace {

TEST(RootSearch, NoLegalMoveOrNoRoomEndsTheGameWithoutAMove) {
  struct Case {
    const char* fen;
    int plies_played;
    SearchOutcome outcome;
  };
  const Case cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 0, SearchOutcome::CHECKMATED},
      {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 0, SearchOutcome::STALEMATE},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", MAX_GAME_PLY,
       SearchOutcome::GAME_HISTORY_FULL},
  };
  // The position key and game ply are compared before and after, since an outcome without a move
  // must leave the game as it was.
  for (const Case& c : cases) {
    set_position(c.fen, 6);
    pos.game_ply = c.plies_played;
    std::uint64_t key = pos.position_key;
    testing::internal::CaptureStdout();
    SearchResult result = search_and_play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.fen;
    EXPECT_EQ(result.outcome, c.outcome) << c.fen;
    EXPECT_EQ(pos.game_ply, c.plies_played) << c.fen;
    EXPECT_EQ(pos.position_key, key) << c.fen;
    pos.game_ply = 0;
  }
}

TEST(RootSearch, MateIsFoundWithItsScore) {
  // The black king is shut in by its own pawns, so the rook mates on the back rank with the first
  // move.
  set_position("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6);
  SearchResult result = search_and_play();
  EXPECT_EQ(last_move(), "a1a8");
  EXPECT_EQ(result.score, 31998);
}

TEST(RootSearch, OneLegalMoveIsPlayedAfterIterationFive) {
  // The rook holds the b-file, leaving a7 as the king's one move. The limit of 20 is far above 5,
  // so it is the lone move that ends the search.
  set_position("k7/8/8/8/8/8/8/1R5K b - - 0 1", 20);
  RecordingReporter reporter;
  search_and_play(reporter);
  EXPECT_EQ(last_move(), "a8a7");
  ASSERT_FALSE(reporter.root_move_depths.empty());
  EXPECT_EQ(reporter.root_move_depths.back(), 5);
  EXPECT_EQ(search.iteration_depth, 5);
}

TEST(RootSearch, DepthZeroPlaysTheFirstSortedEntryUnsearched) {
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
  RecordingReporter reporter;
  search_and_play(reporter);
  EXPECT_EQ(last_move(), "b1a3");
  EXPECT_EQ(search.nodes + search.qnodes, 0);
  EXPECT_TRUE(reporter.root_move_depths.empty());

  // Entry 0, the pinned knight taking the queen, was never searched: the
  // first legal entry is played instead.
  set_position("4r1k1/8/8/8/3q4/8/4N3/4K3 w - - 0 1", 0);
  // No iteration has run here, so no search has yet ruled out entries that leave the king in
  // check.
  search_and_play();
  EXPECT_EQ(last_move(), "e1f1");
}

TEST(RootSearch, ThinkingIsReportedFromIterationSix) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 8);
  RecordingReporter reporter;
  search_and_play(reporter);
  ASSERT_FALSE(reporter.thinking_depths.empty());
  EXPECT_EQ(reporter.thinking_depths.front(), 6);
  EXPECT_EQ(reporter.thinking_depths.back(), 8);
  EXPECT_EQ(reporter.root_move_depths.front(), 1);
}

TEST(RootSearch, ListenerEndsTheSearchAtAPoll) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 9);
  RecordingReporter reporter;
  reporter.stop_after_polls = 1;
  SearchResult result = search_and_play(reporter);
  EXPECT_EQ(result.outcome, SearchOutcome::MOVE_CHOSEN);
  EXPECT_EQ(reporter.polls, 1);
  // The stop takes effect soon after the poll that asked for it, and the move chosen so far is
  // still played, as the game ply shows.
  EXPECT_LT(search.nodes, POLL_INTERVAL + 200);
  EXPECT_EQ(pos.game_ply, 1);
}

TEST(RootSearch, SameSearchVisitsTheSameNodes) {
  const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  set_position(fen, 7);
  search_and_play();
  long first = search.nodes + search.qnodes;
  std::string move = last_move();
  // Setting the position again must also clear what the first search remembered, or a different
  // move order would change the counts.
  set_position(fen, 7);
  search_and_play();
  EXPECT_EQ(search.nodes + search.qnodes, first);
  EXPECT_EQ(last_move(), move);
  // Guards against two searches that agree only because they hardly searched.
  EXPECT_GT(first, 1000);
}

// alpha_beta on a position reached by moves of the game, below a root.
class DrawRules : public ::testing::Test {
 protected:
  void SetUp() override {
    set_position("4k3/8/8/8/8/8/8/Q3K1N1 w - - 0 1");
    // alpha_beta is called here without a root search, so the iteration depth is set by hand.
    search.iteration_depth = 1;
  }
  static int score(int depth) {
    // Counting from zero lets a test tell a score given at the node itself, one node, from one
    // found by searching replies.
    search.nodes = 0;
    return alpha_beta(-MATE_SCORE, MATE_SCORE, depth, 1, CHECK_UNKNOWN);
  }
};

TEST_F(DrawRules, RepeatedPositionScoresZero) {
  play("g1f3");
  play("e8d8");
  int unrepeated = score(2);
  EXPECT_GT(unrepeated, 500);
  // Both pieces go back, so the starting position stands on the board a second time; that single
  // repetition is enough for a draw.
  play("f3g1");
  play("d8e8");
  EXPECT_EQ(score(3), 0);
  EXPECT_EQ(search.nodes, 1);
  // The queen move makes a new position with Black to move. Scores are from the mover's side, so
  // White's advantage is now negative.
  play("a1a2");
  EXPECT_LT(score(2), -500);
}

TEST_F(DrawRules, FiftyMoveRuleScoresZero) {
  play("g1f3");
  pos.halfmove_clock = 99;
  // Replies reach the hundredth ply here too, but with depth 1 the draw is not yet seen; it takes
  // one more ply of depth.
  EXPECT_LT(score(1), -500);
  EXPECT_EQ(score(2), 0);  // every reply reaches the hundredth ply
  pos.halfmove_clock = 100;
  EXPECT_EQ(score(2), 0);
  EXPECT_EQ(search.nodes, 1);
}

// However far check extensions or captures in check go, a node at the last
// ply the tables hold answers with the static evaluation and lists nothing.
TEST(PlyLimit, LastPlyAnswersWithTheEvaluation) {
  // The king could simply take the undefended queen, so any search of moves would give a score far
  // from the static one.
  set_position("4k3/8/8/8/8/8/4q3/4K3 w - - 0 1");
  search.iteration_depth = 1;
  pos.search_ply = MAX_PLY - 1;
  // A list generated at the last ply would write its end here, so the -1 surviving both calls
  // shows that none was made.
  pos.first_move[MAX_PLY] = -1;
  int expected = evaluate(-MATE_SCORE, MATE_SCORE);
  EXPECT_EQ(alpha_beta(-MATE_SCORE, MATE_SCORE, 5, 1, IN_CHECK), expected);
  EXPECT_EQ(quiescence(-MATE_SCORE, MATE_SCORE, -3, CHECK_UNKNOWN), expected);
  EXPECT_EQ(pos.first_move[MAX_PLY], -1);
  pos.search_ply = 0;
}

}  // namespace
