// The UCI "go" limits, the clock share both protocols use, the game that
// "position" lines keep and the lines a search reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "board/position.h"
#include "input_pipe.h"
#include "search/time_control.h"
#include "ui/clock_share.h"
#include "ui/game_settings.h"
#include "ui/saved_settings.h"
#include "ui/uci.h"

namespace {

// Checks how UCI input turns into search limits, a kept game and answers during a search. The
// clock share is tested by itself first, then through read_go() and go_limits(), which pick the
// clock of side_to_move. The position tests send whole command lines through uci_command() and
// look at the board and game_ply, which carry over from one line to the next. The last test polls
// a reporter with typed input and then fetches the line that stopped it.
TEST(ClockShare, SpreadsTheClockOverTheMovesToTheControl) {
  struct Case {
    long long own, opponent, increment, moves_left, expected;
  } cases[] = {
      {300000, 0, 0, 40, 10000},      // at most 30 moves ahead
      {300000, 0, 0, 10, 30000},      //
      {300000, 0, 0, 1, 150000},      // half of it for the last move
      {300000, 200000, 0, 0, 10000},  // sudden death, ahead
      {300000, 400000, 0, 0, 7500},   // behind
      {60000, 100000, 12000, 0, 12000 + 60000 / 36},
      {60000, 10000, 12000, 0, 12000 + 60000 / 26},
  };
  // Without a move count the clock is divided by 30 when ahead and by 40 when behind. In the
  // increment cases the 12000 is added whole and the divisor is 4 lower: 12000 + 60000 / 36 =
  // 13666 behind, 12000 + 60000 / 26 = 14307 ahead.
  for (const Case& c : cases)
    EXPECT_EQ(clock_share_ms(c.own, c.opponent, c.increment, c.moves_left), c.expected)
        << c.own << " " << c.moves_left;
}

// The game settings as a new game leaves them, and the session forgotten.
class UciSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before start_new_game(), which overwrites these settings.
    saved_ = SavedSettings::now();
    start_new_game();
    start_uci_session();
  }
  void TearDown() override {
    start_uci_session();
    new_game();
    // Restored last, so that nothing new_game() does to the settings can outlast the test.
    saved_.restore();
  }

  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    uci_command(line);
    return testing::internal::GetCapturedStdout();
  }

  SavedSettings saved_{};
};

using UciLimits = UciSession;

TEST_F(UciLimits, EachGoGivesDepthTimeAndMovesToGo) {
  constexpr int DEPTH = 64;
  constexpr int TO_GO = 20;
  // Depth is held between 1 and 64, and negative times count as 0. A move time or "infinite"
  // overrides the clocks, but "infinite" keeps a given depth. A move time sets moves to go to 1.
  // Without a clock for the side to move, "movestogo" has no effect. A clock too large for an int
  // is cut to INT_MAX before the division by 30.
  struct Case {
    Side side;
    const char* words;
    int move_time, depth, to_go;
  } cases[] = {
      {WHITE, "", NO_TIME_LIMIT_MS, DEPTH, TO_GO},
      {WHITE, "infinite", NO_TIME_LIMIT_MS, DEPTH, TO_GO},
      {WHITE, "depth 6", NO_TIME_LIMIT_MS, 6, TO_GO},
      {WHITE, "depth 0", NO_TIME_LIMIT_MS, 1, TO_GO},
      {WHITE, "depth 999", NO_TIME_LIMIT_MS, DEPTH, TO_GO},
      {WHITE, "depth 5 infinite wtime 1000", NO_TIME_LIMIT_MS, 5, TO_GO},
      {WHITE, "movetime 200 wtime 1000", 200, DEPTH, 1},
      {WHITE, "movetime -5", 0, DEPTH, 1},
      {WHITE, "wtime 300000 btime 200000", 10000, DEPTH, TO_GO},
      {BLACK, "wtime 400000 btime 300000", 7500, DEPTH, TO_GO},
      {BLACK, "wtime 10000 btime 60000 winc 1 binc 12000", 12000 + 60000 / 26, DEPTH, TO_GO},
      {WHITE, "wtime 300000 btime 1 movestogo 40", 10000, DEPTH, 40},
      {WHITE, "wtime 300000 btime 1 movestogo 3", 100000, DEPTH, 3},
      {WHITE, "btime 300000 movestogo 3", NO_TIME_LIMIT_MS, DEPTH, TO_GO},
      {WHITE, "wtime -20 btime 100", 0, DEPTH, TO_GO},
      {WHITE, "wtime 99999999999", INT_MAX / 30, DEPTH, TO_GO},
  };
  for (const auto& c : cases) {
    // This decides whose clock is the own one: for Black, "wtime 400000 btime 300000" means being
    // behind, so 300000 / 40 = 7500.
    side_to_move = c.side;
    testing::internal::CaptureStdout();
    SearchLimits limits = go_limits(read_go(c.words));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(limits.move_time_ms, c.move_time) << c.words;
    EXPECT_EQ(limits.max_depth, c.depth) << c.words;
    EXPECT_EQ(limits.moves_to_go, c.to_go) << c.words;
  }
}

using UciPosition = UciSession;

TEST_F(UciPosition, ALineThatRepeatsTheGameOnlyPlaysWhatIsNew) {
  run("position startpos moves e2e4 e7e5 g1f3");
  // Kept from the three-move game, to show that going back a move and playing it again gives the
  // same position.
  std::uint64_t key = position_key;
  // A shorter line takes the game back: the knight has to leave f3.
  run("position startpos moves e2e4 e7e5");
  EXPECT_EQ(game_ply, 2);
  EXPECT_EQ(board[F3], EMPTY);
  run("position startpos moves e2e4 e7e5 g1f3");
  EXPECT_EQ(game_ply, 3);
  EXPECT_EQ(position_key, key);
  // No move is shared with the game so far, so e2e4 must be undone as well; the pawn is back on
  // e2.
  run("position startpos moves d2d4");
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(board[D4], PAWN);
  EXPECT_EQ(board[E2], PAWN);
}

TEST_F(UciPosition, AnotherStartSetsUpAFreshGame) {
  run("position startpos moves e2e4");
  // The same move as before but from another start, so matching moves alone must not keep the old
  // game. The empty d1 shows that the new record was set up.
  run("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4");
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(board[D1], EMPTY);
  EXPECT_EQ(board[E4], PAWN);
  run("position startpos moves e2e4");
  EXPECT_EQ(board[D1], QUEEN);
  EXPECT_EQ(game_ply, 1);
}

TEST_F(UciPosition, ARefusedMoveKeepsTheMovesBeforeIt) {
  // White's pawn has left e2 and Black is to move, so the second e2e4 is refused. The d2d4 behind
  // it is neither played nor given a message of its own.
  EXPECT_EQ(run("position startpos moves e2e4 e2e4 d2d4"),
            "info string refused move e2e4: it is not legal here; the moves before it stand\n");
  EXPECT_EQ(game_ply, 1);
  EXPECT_EQ(side_to_move, BLACK);
}

using UciInput = UciSession;

// A search's poll answers "isready" and goes on, drops blank lines, and stops
// for the next line, which the loop then gets.
TEST_F(UciInput, ThePollAnswersIsreadyAndKeepsTheLineThatStops) {
  // UciSession has no input pipe of its own, so this test brings one.
  InputPipe input;
  input.type("isready\n\n");
  UciReporter reporter;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(reporter.should_stop(POLL_ALPHA_BETA));
  EXPECT_FALSE(reporter.should_stop(POLL_QUIESCENCE));
  EXPECT_FALSE(reporter.should_stop(POLL_ALPHA_BETA));
  input.type("position startpos moves e2e4\n");
  EXPECT_TRUE(reporter.should_stop(POLL_ALPHA_BETA));
  // One "readyok" over all the polls: the request is answered once and then gone from the input.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
  static char line[UCI_LINE_SIZE];
  // The poll had to read this line to know that it should stop, so it must be handed on here,
  // whole and without its line end.
  ASSERT_TRUE(next_uci_line(line));
  EXPECT_STREQ(line, "position startpos moves e2e4");
}

}  // namespace
