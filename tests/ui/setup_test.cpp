// FEN records and edit mode.
#include "ui/setup.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iterator>

#include "board/make_move.h"
#include "ui/game_settings.h"
#include "ui/line_reader.h"
#include "saved_settings.h"
#include "position_fixture.h"

namespace {

using SetupTest = PositionTest;

std::string setup_output(const char* fen) {
  ::testing::internal::CaptureStdout();
  setup_position(fen);
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// Edit mode reads its words from standard input; the test's own standard input
// comes back afterwards, without the words left after the end mark.
std::string edit_with_input(const std::string& input) {
  char path[] = "/tmp/tolvanda_edit_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  lseek(fd, 0, SEEK_SET);
  int saved_input = dup(STDIN_FILENO);
  dup2(fd, STDIN_FILENO);
  close(fd);
  ::testing::internal::CaptureStdout();
  edit_position();
  std::fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  std::remove(path);
  take_waiting_input();
  dup2(saved_input, STDIN_FILENO);
  close(saved_input);
  return out;
}

TEST_F(SetupTest, StartRecord) {
  std::uint64_t start_key = pos.position_key;
  pos.game_ply = 5;
  EXPECT_EQ(setup_output(START_FEN), "");
  EXPECT_EQ(counters_text(), "00010000/11111111/11111111/11111111/11111111/11111111/11111111/00010000");
  EXPECT_EQ(pos.has_castled[WHITE], 0);
  EXPECT_EQ(pos.has_castled[BLACK], 0);
  EXPECT_EQ(pos.material[WHITE], 4130);
  EXPECT_EQ(pos.material[BLACK], 4130);
  EXPECT_TRUE(counters_match_board());
  EXPECT_EQ(pos.game_ply, 0);
  EXPECT_EQ(new_game_marker, 0);
  EXPECT_EQ(pos.position_key, start_key);
}

// A record without its side to move is incomplete: the side of the position
// before it must not stand in for the field.
TEST_F(SetupTest, RecordWithoutSideToMoveIsRefused) {
  const char* records[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "4k3/8/8/8/8/8/8/4K3 ",
                           "4k3/8/8/8/8/8/8/4K3 - - 0 1", "4k3/8/8/8/8/8/8/4K3 x - - 0 1"};
  for (const char* record : records)
    for (Side before : BOTH_SIDES) {
      pos.side_to_move = before;
      const char* refusal = set_up_from_fen(record);
      EXPECT_STREQ(refusal != nullptr ? refusal : "taken", "the record gives no side to move") << record;
      EXPECT_EQ(pos.side_to_move, WHITE) << record;
      EXPECT_EQ(pos.board[E2], PAWN) << record;
    }
}

TEST_F(SetupTest, RejectedRecordsGiveTheStartPosition) {
  const char* rejected[] = {
      "rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // no black king
      "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",                           // two white kings
      "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1",                          // a ninth rank
      "4k3/8/8/8/8/8/8/4K3/p w - - 0 1",                          // a piece past h1
      "4k4/8/8/8/8/8/8/4K3 w - - 0 1",                            // nine squares in a rank
      "4k3/8/8/8/8/8/8/ppppKpppp w - - 0 1",                      // nine squares in a rank
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                           // pawn on rank 8
      "4k3/8/8/8/8/8/8/p3K3 w - - 0 1",                           // pawn on rank 1
      "4k3/8/8/8/8/8/8/4K2r b - - 0 1",                           // side not to move in check
      "4k3/pppppppp/nnnnnnnn/n7/8/8/8/4K3 w - - 0 1",             // seventeen black pieces
      "4k3/pppppppp/p7/8/8/P7/PPPPPPPP/4K3 w - - 0 1",            // nine pawns each
      "4k3/8/8/8/8/P7/PPPPPPPP/4K3 b - - 0 1",                    // nine white pawns
      "4k3/pppppppp/7p/8/8/8/8/4K3 w - - 0 1",                    // nine black pawns
      "",
  };
  for (const char* fen : rejected) {
    load(START_FEN);
    generate_moves();
    make_move(0);
    EXPECT_EQ(setup_output(fen), "tellusererror Illegal position\n") << fen;
    EXPECT_EQ(pos.board[square_of("b1")], KNIGHT) << fen;
    EXPECT_TRUE(counters_match_board());
    EXPECT_TRUE(key_matches_scratch());
    EXPECT_EQ(pos.side_to_move, WHITE);
    EXPECT_EQ(pos.game_ply, 0);
    EXPECT_EQ(new_game_marker, 0);
    EXPECT_EQ(counters_text(), "00000000/00000000/00000000/00000000/00000000/00000000/00000000/00000000");
  }
}

TEST_F(SetupTest, SixteenMenAndAShortRankAreTaken) {
  EXPECT_EQ(setup_output("4k3/pppppppp/nnnnnnn1/8/8/8/8/4K3 w - - 0 1"), "");
  EXPECT_EQ(pos.piece_count[BLACK], 7);
  EXPECT_EQ(setup_output("4k3/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"), "");
  EXPECT_EQ(pos.pawn_count[WHITE], 8);
  // A short rank shifts what follows, as long as nothing lands off the board.
  EXPECT_EQ(setup_output("4k3/8/8/8/8/8/7/1K6 w - - 0 1"), "");
  EXPECT_EQ(pos.board[A1], KING);
  EXPECT_EQ(pos.king_square[WHITE], A1);
}

TEST_F(SetupTest, EditWordsExample) {
  EXPECT_EQ(edit_with_input("#\nKe1\nc\nke8\nPa2\n.\n"), "");
  EXPECT_EQ(pos.board[square_of("a2")], -PAWN);
  EXPECT_EQ(pos.board[E1], KING);
  EXPECT_EQ(pos.board[E8], -KING);
  EXPECT_EQ(pos.side_to_move, WHITE);
  EXPECT_EQ(pos.material[BLACK], 100);
  EXPECT_EQ(pos.pawn_count[BLACK], 1);
  EXPECT_EQ(pos.material[WHITE], 0);
  EXPECT_TRUE(counters_match_board());
  EXPECT_TRUE(key_matches_scratch());
}

TEST_F(SetupTest, EditRecountsOverwrittenSquares) {
  EXPECT_EQ(edit_with_input("# Ke1 Kd1 Qd1 Rd1 Nc3 Xc4 C ke8 kc8 bc8 .\n"), "");
  EXPECT_EQ(pos.king_square[WHITE], E1);
  EXPECT_EQ(pos.material[WHITE], 520 + 320);
  EXPECT_EQ(pos.piece_count[WHITE], 2);
  EXPECT_EQ(pos.board[square_of("c4")], EMPTY);
  EXPECT_EQ(pos.board[C8], -BISHOP);
  EXPECT_EQ(pos.material[BLACK], 330);
  EXPECT_EQ(pos.king_square[BLACK], E8);
  EXPECT_TRUE(counters_match_board());
}

TEST_F(SetupTest, EditKeepsPiecesButNotRightsOrHistory) {
  generate_moves();
  make_move(entry("e2e4"));
  EXPECT_EQ(edit_with_input(".\n"), "");
  EXPECT_EQ(pos.board[square_of("e4")], PAWN);
  EXPECT_EQ(pos.side_to_move, WHITE);
  EXPECT_EQ(pos.ep_square, 0);
  EXPECT_EQ(pos.game_ply, 0);
  EXPECT_EQ(pos.search_ply, 0);
  EXPECT_EQ(pos.has_castled[WHITE], 1);
  EXPECT_EQ(counters_text(), "11111111/11111111/11111111/11111111/11111111/11111111/11111111/11111111");
  EXPECT_TRUE(key_matches_scratch());
}

TEST_F(SetupTest, EditRejectsWhatTheEngineCannotHold) {
  const char* inputs[] = {
      "# Ke1 .",                  // no black king
      "# Ke1 Kd1 c ke8 .",        // two white kings
      "# Ke1 Pa8 c ke8 .",        // pawn on the last rank
      "# Ke1 Re2 c ke8 .",        // Black, not to move, in check
      "# Ke1 Pa2 Pb2 Pc2 Pd2 Pe2 Pf2 Pg2 Ph2 Pa3 c ke8 .",  // nine white pawns
      "# Ke1 c ke8 Pa7 Pb7 Pc7 Pd7 Pe7 Pf7 Pg7 Ph7 Ph6 .",  // nine black pawns
  };
  for (const char* input : inputs) {
    EXPECT_EQ(edit_with_input(input), "ERROR, POSICION ILEGAL \n") << input;
    EXPECT_EQ(pos.board[D1], QUEEN) << input;
    EXPECT_EQ(pos.material[WHITE], 4130);
    EXPECT_EQ(pos.square_move_count[E1], 1);
    // The reset to the start comes after both sides were marked, and clears the flags.
    EXPECT_EQ(pos.has_castled[WHITE], 0);
    EXPECT_EQ(pos.has_castled[BLACK], 0);
    EXPECT_TRUE(key_matches_scratch());
  }
}

// A set-up replaces the position and the game, never the search limits that
// the interface set: a depth limit keeps its depth, a move time its time, even
// when the set-up is refused and the start position comes back.
TEST_F(SetupTest, SearchLimitsOutliveEverySetup) {
  const std::function<void()> setups[] = {
      [] { setup_output("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"); },
      [] { setup_output("8/8/8/8/8/8/8/8 w - - 0 1"); },
      [] { edit_with_input("# Ke1 c ke8 ."); },
      [] { edit_with_input("# Ke1 ."); },
  };
  struct Limits {
    int depth, time_ms, to_go;
  };
  const Limits set_limits[] = {{2, NO_TIME_LIMIT_MS, 20}, {64, 7000, 3}};
  for (const Limits& limits : set_limits) {
    for (std::size_t i = 0; i < std::size(setups); ++i) {
      max_depth = limits.depth;
      move_time_ms = limits.time_ms;
      moves_to_go = limits.to_go;
      setups[i]();
      EXPECT_EQ(max_depth, limits.depth) << "set-up " << i;
      EXPECT_EQ(move_time_ms, limits.time_ms) << "set-up " << i;
      EXPECT_EQ(moves_to_go, limits.to_go) << "set-up " << i;
    }
  }
}

// A refused set-up gives the start position, but the interface still
// believes in the modes it set: force mode (two-player mode at the console)
// and the engine's side stay, and the engine does not start moving.
TEST_F(SetupTest, RefusedSetupKeepsWhoPlays) {
  SavedSettings saved = SavedSettings::now();
  const std::function<void()> refused[] = {
      [] { setup_output("8/8/8/8/8/8/8/8 w - - 0 1"); },
      [] { edit_with_input("# ."); },
  };
  struct Modes {
    int xboard, force, engine;
  };
  const Modes cases[] = {{1, 1, NO_SIDE}, {1, 0, WHITE}, {0, 1, BLACK}};
  for (const Modes& c : cases)
    for (std::size_t i = 0; i < std::size(refused); ++i) {
      xboard_mode = c.xboard;
      force_mode = c.force;
      engine_side = c.engine;
      new_game_marker = 0;
      refused[i]();
      EXPECT_EQ(force_mode, c.force) << "set-up " << i;
      EXPECT_EQ(engine_side, c.engine) << "set-up " << i;
      EXPECT_EQ(pos.side_to_move, WHITE) << "set-up " << i;
      if (i == 0) {
        EXPECT_EQ(new_game_marker, 0);
      }
    }
  saved.restore();
}

// xboard sets up a position for Black to move by playing a move and then
// editing: the side to move stays. The console's edit gives White the move.
TEST_F(SetupTest, XboardEditKeepsTheSideToMove) {
  SavedSettings saved = SavedSettings::now();
  for (int xboard : {1, 0}) {
    new_game();
    generate_moves();
    make_move(entry("a2a3"));
    xboard_mode = xboard;
    EXPECT_EQ(edit_with_input("# Ke1 Pe2 c Ke8 Pe7 .\n"), "");
    EXPECT_EQ(pos.side_to_move, xboard ? BLACK : WHITE);
    EXPECT_EQ(pos.board[square_of("e7")], -PAWN);
    EXPECT_TRUE(key_matches_scratch());
    EXPECT_EQ(position_fault_text(), "");
  }
  saved.restore();
}

TEST_F(SetupTest, EditDiscardsOverLongWordsAndEndsAtEndOfInput) {
  std::string long_word = "Pa3" + std::string(80, 'x');
  EXPECT_EQ(edit_with_input("# Ke1 c ke8 " + long_word + " Pb3 KE8"), "");
  EXPECT_EQ(pos.board[square_of("a3")], EMPTY);
  EXPECT_EQ(pos.board[square_of("b3")], -PAWN);
  EXPECT_EQ(pos.board[E8], -KING);
  std::string exact_word = "Pa3" + std::string(76, 'x');
  EXPECT_EQ(edit_with_input("# Ke1 c ke8 " + exact_word + " ."), "");
  EXPECT_EQ(pos.board[square_of("a3")], -PAWN);
}

}  // namespace
