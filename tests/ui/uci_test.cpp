// The UCI "go" limits, the game that "position" lines keep and the lines a
// search reads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "board/position.h"
#include "input_pipe.h"
#include "search/time_manager.h"
#include "ui/session.h"
#include "ui/saved_settings.h"
#include "search/tt.h"
#include "ui/uci.h"
#include "ui/uci_options.h"

namespace {

// The game settings as a new game leaves them, and the session forgotten.
class UciSession : public ::testing::Test {
 protected:
  // The settings are saved before the new game starts, so that they are the ones the test found.
  void SetUp() override {
    saved_ = SavedSettings::now();
    start_new_game();
    start_uci_session();
  }
  // Restoring comes last, so that nothing the session reset or the new game sets can replace the
  // saved values.
  void TearDown() override {
    start_uci_session();
    new_game();
    saved_.restore();
  }

  // Runs one command line and returns what it printed. Callers that ignore the result still keep
  // the replies out of the test's output.
  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    uci_command(line);
    return testing::internal::GetCapturedStdout();
  }

  SavedSettings saved_{};
};

using UciLimits = UciSession;

// Without a usable limit a search gets depth 64, no move time and 20 moves to go. Depths are held
// between 1 and 64, and a fixed move time leaves one move to go. A clock is shared out: 300000 ms
// gives White 10000, a thirtieth, and 100000 when three moves remain. Negative times become 0, and
// a clock too large for an int is held at INT_MAX before the division.
TEST_F(UciLimits, EachGoGivesDepthTimeAndMovesToGo) {
  constexpr int DEPTH = 64;
  constexpr int TO_GO = 20;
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
    // The side to move decides which clock counts. White with only btime given has no clock of its
    // own, so it gets no time limit and its movestogo is not used.
    pos.side_to_move = c.side;
    testing::internal::CaptureStdout();
    SearchLimits limits = go_limits(read_go(c.words));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(limits.move_time_ms, c.move_time) << c.words;
    EXPECT_EQ(limits.max_depth, c.depth) << c.words;
    EXPECT_EQ(limits.moves_to_go, c.to_go) << c.words;
  }
}

// The clock's bound, the node and mate limits, pondering and the root moves.
TEST_F(UciLimits, GoGivesTheLimitsBeyondDepthAndTime) {
  // The hard limit is four fifths of the clock without the increment: 500 gives 400 and 300000
  // gives 240000. A fixed move time sets none. A node limit of 0 stands for no limit, so "nodes 0"
  // and unreadable counts become 1 instead. Mate in n searches 2n + 1 plies up to 15, thus 31; 16
  // gives 34, and 40 stops at the cap of 64. With both words given, the smaller depth wins.
  constexpr int NONE = NO_TIME_LIMIT_MS;
  struct Case {
    const char* words;
    int hard_limit, depth;
    long nodes;
    bool ponder;
  } cases[] = {
      {"wtime 500 btime 500 winc 1000 binc 1000", 400, 64, 0, false},
      {"wtime 300000 btime 300000", 240000, 64, 0, false},
      {"movetime 1000", NONE, 64, 0, false},
      {"infinite wtime 500", NONE, 64, 0, false},
      {"nodes 5000", NONE, 64, 5000, false},
      {"nodes 0", NONE, 64, 1, false},
      {"nodes -5", NONE, 64, 1, false},
      {"nodes abc", NONE, 64, 1, false},
      {"mate 1", NONE, 3, 0, false},
      {"mate 3 depth 4", NONE, 4, 0, false},
      {"mate 15", NONE, 31, 0, false},
      {"mate 16", NONE, 34, 0, false},
      {"mate 40", NONE, 64, 0, false},
      {"mate 0", NONE, 3, 0, false},
      {"ponder wtime 500 btime 500", 400, 64, 0, true},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    SearchLimits limits = go_limits(read_go(c.words));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(limits.hard_limit_ms, c.hard_limit) << c.words;
    EXPECT_EQ(limits.max_depth, c.depth) << c.words;
    EXPECT_EQ(limits.node_limit, c.nodes) << c.words;
    EXPECT_EQ(limits.ponder, c.ponder) << c.words;
  }
}

// Listed legal moves, once each, up to the next word of "go"; the rest is named.
TEST_F(UciLimits, SearchmovesListsTheLegalMovesAmongItsWords) {
  // In this position White can castle and take on f7, while e4e5 is blocked by the black pawn on
  // e5.
  run("position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6");
  testing::internal::CaptureStdout();
  GoRequest request = read_go("searchmoves e1g1 e1g1 e4e5 c4f7 ponder b1c3");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "info string go: searchmoves e4e5 is not a legal move here; left out\n"
            "info string go: \"b1c3\" ignored\n");
  // Four words were read as moves, but the repeated castling and the illegal e4e5 add no root
  // move. The word "ponder" closed the list, so b1c3 is ignored although it is legal.
  EXPECT_EQ(request.listed, 4);
  ASSERT_EQ(request.root_move_count, 2);
  EXPECT_EQ(request.root_moves[0].to, G1);
  EXPECT_EQ(request.root_moves[1].to, F7);
  EXPECT_TRUE(request.ponder);
  SearchLimits limits = go_limits(request);
  EXPECT_EQ(limits.root_move_count, 2);
}

// A depth or time level set at the console before "uci" limits no "go": a
// "go" is governed by its own words only.
TEST_F(UciLimits, ConsoleLevelsEndWithTheSession) {
  // These levels differ from what a bare "go" should give, so a value that survived the session
  // start would show up below.
  max_depth = 0;
  move_time_ms = NO_TIME_LIMIT_MS;
  moves_to_go = 3;
  start_uci_session();
  testing::internal::CaptureStdout();
  // Were the console's depth still in force, it would hold this search below the 5 plies asked
  // for.
  SearchLimits deep = go_limits(read_go("depth 5"));
  SearchLimits open = go_limits(read_go(""));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(deep.max_depth, 5);
  EXPECT_EQ(open.max_depth, 64);
  EXPECT_EQ(open.move_time_ms, NO_TIME_LIMIT_MS);
  EXPECT_EQ(open.moves_to_go, 20);
}

using UciPosition = UciSession;

TEST_F(UciPosition, ALineThatRepeatsTheGameOnlyPlaysWhatIsNew) {
  // The key after three plies is kept as the reference for reaching the same position again by
  // another route.
  run("position startpos moves e2e4 e7e5 g1f3");
  std::uint64_t key = pos.position_key;
  // A shorter line takes the game back: the knight has left f3 and two plies remain.
  run("position startpos moves e2e4 e7e5");
  EXPECT_EQ(pos.game_ply, 2);
  EXPECT_EQ(pos.board[F3], EMPTY);
  run("position startpos moves e2e4 e7e5 g1f3");
  EXPECT_EQ(pos.game_ply, 3);
  EXPECT_EQ(pos.position_key, key);
  // This line parts from the game at its first move, so the old moves must all go: the e-pawn is
  // back on e2.
  run("position startpos moves d2d4");
  EXPECT_EQ(pos.game_ply, 1);
  EXPECT_EQ(pos.board[D4], PAWN);
  EXPECT_EQ(pos.board[E2], PAWN);
}

TEST_F(UciPosition, AnotherStartSetsUpAFreshGame) {
  run("position startpos moves e2e4");
  // The move text is the same as before, but the start differs. An empty d1 shows that the game
  // was set up from the record and not continued.
  run("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4");
  EXPECT_EQ(pos.game_ply, 1);
  EXPECT_EQ(pos.board[D1], EMPTY);
  EXPECT_EQ(pos.board[E4], PAWN);
  run("position startpos moves e2e4");
  EXPECT_EQ(pos.board[D1], QUEEN);
  EXPECT_EQ(pos.game_ply, 1);
}

TEST_F(UciPosition, ARefusedMoveKeepsTheMovesBeforeIt) {
  // The second e2e4 fails because it is Black's turn. Reading stops there, so d2d4 is not played
  // either, and the one accepted move stays on the board.
  EXPECT_EQ(run("position startpos moves e2e4 e2e4 d2d4"),
            "info string refused move e2e4: it is not legal here; the moves before it stand\n");
  EXPECT_EQ(pos.game_ply, 1);
  EXPECT_EQ(pos.side_to_move, BLACK);
}

// The table the Hash option sets, given back at its default size.
class UciHash : public UciSession {
 protected:
  // The table goes back to its default while the session is still up. The base class must then be
  // called by hand, because this override replaces its clean-up.
  void TearDown() override {
    run("setoption name Hash value 32");
    UciSession::TearDown();
  }
};

TEST_F(UciHash, TheDefaultSizeIsTheUsualTable) {
  // The entry count is the size in bytes divided by 28, rounded down: 32 * 1048576 / 28 gives
  // 1198372, and the largest size, 4096 MiB, gives 153391689.
  EXPECT_EQ(hash_entries_for(HASH_DEFAULT_MIB), TT_ENTRIES);
  EXPECT_EQ(tt_entry_count, 1198372);
  EXPECT_EQ(hash_entries_for(HASH_MAX_MIB), 153391689);
}

TEST_F(UciHash, ASizeReplacesTheTableAndARefusalKeepsIt) {
  run("setoption name Hash value 3");
  EXPECT_EQ(tt_entry_count, 3 * 1048576 / 28);
  EXPECT_EQ(hash_mib, 3);
  // Comparing the address as well as the count shows that a refused size leaves the very same
  // table in place, not a new one of equal size.
  const TTEntry* table = transposition_table;
  // The values cover both sides of the range, 4097 being one above the maximum, and texts that are
  // not whole numbers, among them an empty one.
  for (const char* value : {"0", "-1", "4097", "99999999", "abc", "", "2.5"}) {
    std::string line = std::string("setoption name Hash value ") + value;
    EXPECT_NE(run(line.c_str()).find("the table stays at 3 MiB"), std::string::npos) << value;
    EXPECT_EQ(transposition_table, table) << value;
    EXPECT_EQ(tt_entry_count, 3 * 1048576 / 28) << value;
  }
}

// Entries written by a search are gone after Clear Hash, and after a new size.
TEST_F(UciHash, ClearHashAndANewSizeEmptyTheTable) {
  for (const char* line : {"setoption name Clear Hash", "setoption name Hash value 2"}) {
    // The entry is stored and probed in the same position, so both calls meet the same key.
    tt_store(BOUND_EXACT, 5, 17, {E2, E4});
    // The entry must be found first; otherwise finding nothing after the command would prove
    // nothing.
    ASSERT_EQ(tt_probe(5).bound, BOUND_EXACT);
    run(line);
    EXPECT_EQ(tt_probe(5).bound, BOUND_NONE) << line;
  }
}

using UciInput = UciSession;

// A search's poll answers "isready" and goes on, drops blank lines, and stops
// for the next line, which the loop then gets.
TEST_F(UciInput, ThePollAnswersIsreadyAndKeepsTheLineThatStops) {
  InputPipe input;
  // Two lines wait at once: one that the poll answers itself and a blank one that it drops.
  // Neither may end the search.
  input.type("isready\n\n");
  UciReporter reporter;
  testing::internal::CaptureStdout();
  // Three polls, of both kinds, give a single "readyok" in the end, so the answered line is
  // consumed and not answered again.
  EXPECT_FALSE(reporter.should_stop(POLL_ALPHA_BETA));
  EXPECT_FALSE(reporter.should_stop(POLL_QUIESCENCE));
  EXPECT_FALSE(reporter.should_stop(POLL_ALPHA_BETA));
  input.type("position startpos moves e2e4\n");
  EXPECT_TRUE(reporter.should_stop(POLL_ALPHA_BETA));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
  static char line[UCI_LINE_SIZE];
  // The poll has read the line that stopped the search, yet the loop must still receive it whole,
  // here without its line end.
  ASSERT_TRUE(next_uci_line(line));
  EXPECT_STREQ(line, "position startpos moves e2e4");
}

}  // namespace
