/*
 * Pins down, character by character, what the engine prints while it thinks, moves and finishes a
 * search. The printing functions take few arguments or none and read the rest from globals such as
 * the node counters, the variation row, the stop flag and the clock. Each test therefore sets
 * those globals first, captures standard output around the call and compares the text. The fixture
 * sets the position and start time beforehand and resets the clock and stop flag afterwards.
 */
#include <string>

#include <gtest/gtest.h>

#include "search/alpha_beta.h"
#include "search/ordering.h"
#include "search/quiescence.h"
#include "search/report.h"
#include "search/root.h"
#include "search/tt.h"
#include "eval/evaluate.h"
#include "search_fixture.h"

namespace {

// The carriage return puts the cursor back at the start of the line, so the blanks wipe what stood
// there before the new text is written over it.
const std::string CLEAR_LINE = std::string(52, ' ') + "\r";
const std::string ENGINE_MOVE = "Mi jugada: ";
const std::string MOVE_END = std::string(27, ' ') + "\n ";

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    set_position("k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1");
    search_start_ms = 1000000;
    stop_search = 0;
  }
  // Runs even when a failed ASSERT leaves a test early, so neither the fixed clock nor a raised
  // stop flag carries over into later tests.
  void TearDown() override {
    fixed_clock_ms = -1;
    stop_search = 0;
  }
  static void at(long elapsed_ms) { fixed_clock_ms = search_start_ms + elapsed_ms; }
  // Row 0 of the principal variation: e2e4 e7e5 repeated to the given length.
  static void variation(int length) {
    // Squares are numbered ten to a rank: 35 is e2, and 55, two ranks up, is e4.
    for (int i = 0; i < length; ++i)
      ordering.pv_table[0][i] = i % 2 == 0 ? MovePair{35, 55} : MovePair{85, 65};
    // The zero pair ends the row. Without it, variation(1) after variation(9) would still show the
    // older, longer line.
    ordering.pv_table[0][length] = {0, 0};
  }
  static std::string thinking(void (*print)(int, int), int depth, int score) {
    testing::internal::CaptureStdout();
    print(depth, score);
    return testing::internal::GetCapturedStdout();
  }
  static std::string console_thinking(int depth, int score) {
    return thinking(print_console_thinking, depth, score);
  }
  static std::string protocol_thinking(int depth, int score) {
    return thinking(print_protocol_thinking, depth, score);
  }
};

TEST_F(Report, ProtocolThinkingLine) {
  // The protocol line gives time in hundredths of a second, cut off: 1234 ms prints as 123. The
  // score stays unscaled, and the node count is the sum 40000 + 5678.
  at(1234);
  nodes = 40000;
  qnodes = 5678;
  variation(2);
  EXPECT_EQ(protocol_thinking(7, -35), "7 -35 123 45678    e2-e4 e7-e5 \n");
  // Thirteen moves are stored but eleven printed, which shows the line's limit.
  variation(13);
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += i % 2 == 0 ? "e2-e4 " : "e7-e5 ";
  EXPECT_EQ(protocol_thinking(7, -35), "7 -35 123 45678    " + eleven + "\n");
}

TEST_F(Report, ConsoleThinkingLine) {
  nodes = 600;
  qnodes = 150;
  variation(9);
  const std::string seven = "e2-e4 e7-e5 e2-e4 e7-e5 e2-e4 e7-e5 e2-e4 ";
  // 75 seconds print as 1:15, and 600 + 150 nodes over 75 seconds make 10 n/s. The score is in
  // hundredths, so 35 prints as 0.35.
  at(75000);
  EXPECT_EQ(console_thinking(12, 35), CLEAR_LINE + "12)   1:15   0.35      10 n/s  " + seven + "\n");
  at(60999);
  EXPECT_EQ(console_thinking(9, -250), CLEAR_LINE + " 9)   0:60  -2.50      12 n/s  " + seven + "\n");
  at(999);
  variation(1);
  EXPECT_EQ(console_thinking(6, 0), CLEAR_LINE + " 6)   0: 0   0.00       1 n/s  e2-e4 \n");
  nodes = 0;
  EXPECT_EQ(console_thinking(6, 0), CLEAR_LINE + " 6)   0: 0   0.00     150 n/s  e2-e4 \n");
}

TEST_F(Report, ThinkingWhileStoppingIsAnEmptyLine) {
  stop_search = 1;
  EXPECT_EQ(console_thinking(8, 100), "\n");
  EXPECT_EQ(protocol_thinking(8, 100), "\n");
  stop_search = 0;
}

TEST_F(Report, MovesInBothNotations) {
  struct Case {
    const char* move;
    int protocol;
    const char* text;
  };
  const Case cases[] = {
      {"f3e5", 0, "Cf3xe5"},   {"f3e5", 1, "move f3e5  \n"}, {"e1d2", 0, "Re1-d2"},
      {"e7e8", 0, "Pe7-e8D"},  {"e7e8", 1, "move e7e8q  \n"},
  };
  for (const Case& c : cases) {
    int index = find_move(c.move);
    ASSERT_GE(index, 0);
    testing::internal::CaptureStdout();
    if (c.protocol)
      print_protocol_move(index);
    else
      print_engine_move(index);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.protocol ? c.text : ENGINE_MOVE + c.text + MOVE_END);
  }
  // The four promotions come queen, rook, bishop, knight.
  int queen = find_move("e7e8");
  // All four entries share origin and target, so only the offset from the first one found selects
  // the piece.
  const char* letters[] = {"Pe7-e8D", "Pe7-e8T", "Pe7-e8A", "Pe7-e8C"};
  for (int k = 0; k < 4; ++k) {
    testing::internal::CaptureStdout();
    print_engine_move(queen + k);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ENGINE_MOVE + letters[k] + MOVE_END);
  }
}

TEST_F(Report, ConsoleMoveProgressAndStatistics) {
  int index = find_move("f3e5");
  testing::internal::CaptureStdout();
  // The progress line shows the move's index counted from one and ends in a carriage return, so
  // the engine's move is written over it.
  print_progress_line(4, index);
  print_engine_move(index);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Ply ( 4)  Analizando..(" + std::to_string(index + 1) + ") Cf3xe5 \r  " +
                "Mi jugada: Cf3xe5                           \n ");

  tt_stores = 123;
  tt_probes = 4567;
  tt_hits = 89;
  nodes = 1000;
  qnodes = 3000;
  short_evals = 11;
  full_evals = 22;
  null_tried = 5;
  null_cutoffs = 3;
  const std::string block =
      "\n H-Almacenadas =    123, H-probadas =   4567,   H-exito =     89\n"
      " nodos = 1000, q-nodos = 3000   total nodos = 4000 \n"
      " Evaluaciones cortas = 11,  Evaluaciones completas = 22\n"
      " nulos probados = 5, nulos exitos = 3  \n";
  // At 1999 ms the timing line is left out. At 2500 ms the time is cut to 2 seconds, and 4000
  // nodes over 2 seconds give 2000.
  at(1999);
  testing::internal::CaptureStdout();
  print_statistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), block);
  at(2500);
  testing::internal::CaptureStdout();
  print_statistics();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), block + " Crono = 2seg, Pos/Seg = 2000\n");
}

TEST_F(Report, MateAnnouncements) {
  struct Case {
    int best;
    Side side;
    const char* text;
  };
  // From 31997 up the game is over and the side not to move is named the winner. Below that the
  // distance is half the gap to 31998: 31970 gives 28 / 2 = 14. 31969 and negative scores print
  // nothing.
  const Case cases[] = {
      {31998, BLACK, "\n blancas ganan JAQUE MATE   "},
      {31998, WHITE, "\n negras ganan JAQUE MATE   "},
      {31997, BLACK, "\n blancas ganan JAQUE MATE   "},
      {31996, WHITE, "\n MATE en 1  "},
      {31970, WHITE, "\n MATE en 14  "},
      {31969, WHITE, ""},
      {-31998, WHITE, ""},
  };
  for (const Case& c : cases) {
    side_to_move = c.side;
    testing::internal::CaptureStdout();
    print_mate_announcement(c.best);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text) << c.best;
  }
}

}  // namespace
