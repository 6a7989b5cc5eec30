// The engine's move as the console and the protocol loop announce and play it,
// and what each of them lets stop a search.
#include <string>

#include <gtest/gtest.h>

#include "input_pipe.h"
#include "search/alpha_beta.h"
#include "search/search_fixture.h"
#include "ui/console_engine.h"
#include "ui/session.h"
#include "ui/saved_settings.h"
#include "ui/xboard.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class EngineMove : public ::testing::Test {
 protected:
  // The tests overwrite global settings, so the current ones are saved here and put back in
  // TearDown. Restoring comes after start_xboard_session, so the saved values win over whatever
  // the session start sets.
  void SetUp() override { saved_ = SavedSettings::now(); }
  void TearDown() override {
    start_xboard_session();
    saved_.restore();
    fixed_clock_ms = -1;
    stop_search = 0;
  }
  // The position with the console's settings for a search to the depth limit.
  static void position(const char* fen, int depth_limit) {
    set_position(fen, depth_limit);
    max_depth = depth_limit;
    // Without a time limit only the depth, or input, ends the search, so results don't depend on
    // the speed of the machine.
    move_time_ms = NO_TIME_LIMIT_MS;
    moves_to_go = 20;
    test_mode = 0;
    // Zero lets protocol input stop the search; a test that wants another marker must set it after
    // this call.
    new_game_marker = 0;
  }
  // One engine move in the console (or protocol) form; returns what it printed.
  static std::string engine_move(const char* fen, int depth_limit, int protocol = 0) {
    position(fen, depth_limit);
    xboard_mode = protocol;
    testing::internal::CaptureStdout();
    if (protocol)
      xboard_engine_move();
    else
      console_engine_move();
    return testing::internal::GetCapturedStdout();
  }
  // The line the protocol's search stopped for and kept for the loop.
  static std::string kept_line() {
    char line[PROTOCOL_LINE_SIZE];
    EXPECT_EQ(next_protocol_line(line), LineRead::LINE);
    return line;
  }
  InputPipe input_;
  SavedSettings saved_{};
};

// The console names pieces by their Spanish letters, T for the rook, and after the move names the
// side to play next before it announces the winner. The second half repeats this with colours
// swapped.
TEST_F(EngineMove, MateInOneIsPlayedAndAnnounced) {
  std::string out = engine_move("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6);
  EXPECT_EQ(last_move(), "a1a8");
  EXPECT_TRUE(contains(out, "Mi jugada: Ta1-a8                           \n ")) << out;
  EXPECT_TRUE(contains(out, " NEGRAS JUEGAN  \n\n\n blancas ganan JAQUE MATE   ")) << out;

  out = engine_move("r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 6);
  EXPECT_EQ(last_move(), "a8a1");
  EXPECT_TRUE(contains(out, " BLANCAS JUEGAN \n\n\n negras ganan JAQUE MATE   ")) << out;
}

// The number counts the moves still to come after the one just played: after 1. Kc7 Ka7 2. Ra1 is
// mate, so one remains.
TEST_F(EngineMove, MateInTwoIsAnnouncedWithItsLength) {
  std::string out = engine_move("k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 8);
  EXPECT_TRUE(contains(out, "\n MATE en 1  ")) << out;
}

TEST_F(EngineMove, TestSuiteMovesLeaveOutTheSideToMove) {
  position("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6);
  // Set after position(), which clears it; engine_move() would clear it again, so the capture is
  // written out here.
  test_mode = 1;
  testing::internal::CaptureStdout();
  console_engine_move();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(contains(out, "JUEGAN")) << out;
  EXPECT_TRUE(contains(out, "\n blancas ganan JAQUE MATE   ")) << out;
}

// In the first and third positions the king on a8 is mated, in the other two it is stalemated. The
// protocol form prints a result for stalemate but nothing for mate, and no case may add a move to
// the game.
TEST_F(EngineMove, NoLegalMoveEndsTheGameWithoutAMove) {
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
    EXPECT_EQ(out, c.text) << c.fen;
    EXPECT_EQ(pos.game_ply, 0) << c.fen;
  }
}

TEST_F(EngineMove, NothingIsPrintedOnceTheGameHistoryIsFull) {
  for (int protocol : {0, 1}) {
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2);
    xboard_mode = protocol;
    pos.game_ply = MAX_GAME_PLY;
    testing::internal::CaptureStdout();
    // The protocol call reports whether it moved; for the console call the comma expression
    // derives the same answer from the ply count.
    bool played =
        protocol ? xboard_engine_move() : (console_engine_move(), pos.game_ply != MAX_GAME_PLY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(played);
    EXPECT_EQ(pos.game_ply, MAX_GAME_PLY);
    pos.game_ply = 0;
  }
}

// The rook holds the b-file, so a8a7 is Black's only legal move. The depth limit is 20, yet the
// output goes no further than ply 5.
TEST_F(EngineMove, ConsoleShowsEachRootMoveOfEachIteration) {
  std::string out = engine_move("k7/8/8/8/8/8/8/1R5K b - - 0 1", 20);
  EXPECT_EQ(last_move(), "a8a7");
  EXPECT_TRUE(contains(out, " Ply ( 5)  Analizando..(")) << out;
  EXPECT_FALSE(contains(out, " Ply ( 6)")) << out;
}

// With depth 0 a legal move is still played. In the second position the knight is pinned by the
// rook on e8 and the queen covers d1, d2 and f2, which leaves e1f1 as the only legal move.
TEST_F(EngineMove, DepthZeroAnnouncesTheMoveUnsearched) {
  std::string out = engine_move("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
  EXPECT_TRUE(contains(out, "Mi jugada: Cb1-a3")) << out;
  out = engine_move("4r1k1/8/8/8/3q4/8/4N3/4K3 w - - 0 1", 0, 1);
  EXPECT_EQ(out, "move e1f1  \n");
}

// The output is compared whole, so console text slipping into the protocol form would fail here.
TEST_F(EngineMove, ProtocolFormPrintsOnlyThinkingAndTheMove) {
  std::string out = engine_move("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 6, 1);
  EXPECT_EQ(out, "move a1a8  \n");
}

const char* const MIDDLEGAME = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

TEST_F(EngineMove, KeystrokeEndsAConsoleSearchAtTheNextPoll) {
  // An undisturbed run gives the node count to compare with; unless it spans several poll
  // intervals, an early stop would prove nothing.
  engine_move(MIDDLEGAME, 9);
  long full = search.nodes;
  ASSERT_GT(full, 3 * POLL_INTERVAL);
  input_.type("x");
  engine_move(MIDDLEGAME, 9);
  EXPECT_LT(search.nodes, POLL_INTERVAL + 200);
  // A search cut short still plays its move, and the key stays unread for whoever reads the input
  // next.
  EXPECT_EQ(pos.game_ply, 1);
  EXPECT_EQ(InputPipe::drain(), "x");
}

TEST_F(EngineMove, FirstSearchAfterNewIgnoresProtocolInput) {
  engine_move(MIDDLEGAME, 9, 1);
  long full = search.nodes;
  input_.type("go\n");
  position(MIDDLEGAME, 9);
  // The marker is set after position(), which zeroes it, so engine_move() can't be used for this
  // run. The search lowers it from 2 to 1, and while it isn't zero input is left alone: the node
  // count equals the full run's and the line is still waiting.
  new_game_marker = 2;
  xboard_mode = 1;
  testing::internal::CaptureStdout();
  xboard_engine_move();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(search.nodes, full);
  EXPECT_EQ(new_game_marker, 1);
  EXPECT_EQ(InputPipe::drain(), "go\n");

  // With the marker at 0 the same line cuts the search short and is kept for the protocol loop.
  input_.type("go\n");
  engine_move(MIDDLEGAME, 9, 1);
  EXPECT_LT(search.nodes, full);
  EXPECT_EQ(new_game_marker, 0);
  EXPECT_EQ(kept_line(), "go\n");
}

// Polls with time to spare: only what each listener watches can stop them.
class ListenerPoll : public EngineMove {
 protected:
  static int poll(SearchReporter& listener, PollPoint point) {
    // The clock stands at the instant the search starts, so no time has passed and a stop can only
    // come from the listener.
    fixed_clock_ms = 50000;
    start_search_clock({64, 10000, 20}, listener);
    return search_poll(point);
  }
};

TEST_F(ListenerPoll, ProtocolInputStopsBothPollsExceptAfterNew) {
  ProtocolReporter protocol;
  new_game_marker = 0;
  EXPECT_EQ(poll(protocol, POLL_ALPHA_BETA), 0);
  input_.type("quit\n");
  EXPECT_EQ(poll(protocol, POLL_ALPHA_BETA), 1);
  // The stopping line isn't lost between polls: the second one stops as well, and the line can
  // still be fetched afterwards.
  EXPECT_EQ(poll(protocol, POLL_QUIESCENCE), 1);
  EXPECT_EQ(kept_line(), "quit\n");
  new_game_marker = 1;
  input_.type("quit\n");
  EXPECT_EQ(poll(protocol, POLL_ALPHA_BETA), 0);
  EXPECT_EQ(poll(protocol, POLL_QUIESCENCE), 0);
  EXPECT_EQ(InputPipe::drain(), "quit\n");
}

// Lines that change neither the game nor who moves are obeyed and the search
// goes on; a ping's pong waits for the engine's move.
TEST_F(ListenerPoll, ProtocolClockLinesAreObeyedDuringTheSearch) {
  ProtocolReporter protocol;
  new_game_marker = 0;
  // Zeroed so that the value checked below must come from the typed line. The protocol sends
  // hundredths of a second, so 12345 becomes 123450 ms.
  own_time_ms = 0;
  input_.type("time 12345\notim 6789\nping 7\npost\n\nhard\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(poll(protocol, POLL_ALPHA_BETA), 0);
  // The empty capture shows that the ping was not answered during the search.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(own_time_ms, 123450);
  EXPECT_EQ(opponent_time_ms, 67890);
  EXPECT_EQ(ponder_mode, 1);
  // A move does change the game, so it stops the search and is kept for the loop.
  input_.type("e2e4\n");
  EXPECT_EQ(poll(protocol, POLL_ALPHA_BETA), 1);
  EXPECT_EQ(kept_line(), "e2e4\n");
}

// The quiescence poll ignores a waiting key, and the alpha-beta poll that stops for it leaves it
// unread.
TEST_F(ListenerPoll, ConsoleKeystrokeStopsOnlyAlphaBeta) {
  ConsoleReporter console;
  EXPECT_EQ(poll(console, POLL_ALPHA_BETA), 0);
  input_.type("k");
  EXPECT_EQ(poll(console, POLL_QUIESCENCE), 0);
  EXPECT_EQ(poll(console, POLL_ALPHA_BETA), 1);
  EXPECT_EQ(InputPipe::drain(), "k");
}

TEST_F(EngineMove, NewGameGivesTheSettingsTheirStartValues) {
  // Each setting first gets a value other than its start value, so one that start_new_game()
  // skipped would show. The marker must end at 2, the value that makes the next protocol search
  // ignore input.
  engine_side = WHITE;
  move_time_ms = 1;
  max_depth = 3;
  moves_to_go = 2;
  new_game_marker = 0;
  test_mode = force_mode = 1;
  start_new_game();
  EXPECT_EQ(engine_side, BLACK);
  EXPECT_EQ(move_time_ms, 10000);
  EXPECT_EQ(max_depth, 64);
  EXPECT_EQ(moves_to_go, 20);
  EXPECT_EQ(new_game_marker, 2);
  EXPECT_EQ(test_mode, 0);
  EXPECT_EQ(force_mode, 0);
}

}  // namespace
