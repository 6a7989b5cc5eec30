/*
 * Checks the text that the reporting functions write to standard output, character for character,
 * blanks and line ends included. A hand-built search record goes through the console, protocol and
 * UCI printers, so the same kinds of values can be compared across three formats. Move printing
 * works from an index into the move list of the fixture's position, which offers a capture, a king
 * step and a promotion. The remaining tests cover the statistics block and the mate messages, the
 * latter depending on the score and the side to move.
 */
#include <string>

#include <gtest/gtest.h>

#include "search/search_fixture.h"
#include "ui/report.h"

namespace {

// The blanks wipe what a progress line left on the terminal row, and the carriage return lets the
// report start at its left edge.
const std::string CLEAR_LINE = std::string(52, ' ') + "\r";
const std::string ENGINE_MOVE = "Mi jugada: ";
const std::string MOVE_END = std::string(27, ' ') + "\n ";

class Report : public ::testing::Test {
 protected:
  void SetUp() override { set_position("k7/4P3/8/4p3/8/5N2/8/4K3 w - - 0 1"); }
  // A line with the principal variation e2e4 e7e5 repeated to the given length.
  static Thinking line(int depth, int score, long nodes, long qnodes, long elapsed_ms, int length,
                       bool stopping = false) {
    // The record carries no length: entries past it keep their empty value, and the expected lines
    // end there. Squares 35 and 55 print as e2 and e4, 85 and 65 as e7 and e5.
    Thinking t{depth, score, nodes, qnodes, elapsed_ms, stopping, {}};
    for (int i = 0; i < length; ++i) t.pv[i] = i % 2 == 0 ? MovePair{35, 55} : MovePair{85, 65};
    return t;
  }
  static std::string printed(void (*print)(const Thinking&), const Thinking& t) {
    testing::internal::CaptureStdout();
    print(t);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Report, ProtocolThinkingLine) {
  // Time is in hundredths of a second, so 1234 ms gives 123, and the node count is the sum 40000 +
  // 5678. The score stays a plain integer.
  EXPECT_EQ(printed(print_protocol_thinking, line(7, -35, 40000, 5678, 1234, 2)),
            "7 -35 123 45678    e2-e4 e7-e5 \n");
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += i % 2 == 0 ? "e2-e4 " : "e7-e5 ";
  // Thirteen moves go in and eleven come out: the protocol line cuts a longer variation.
  EXPECT_EQ(printed(print_protocol_thinking, line(7, -35, 40000, 5678, 1234, 13)),
            "7 -35 123 45678    " + eleven + "\n");
}

TEST_F(Report, ConsoleThinkingLine) {
  const std::string seven = "e2-e4 e7-e5 e2-e4 e7-e5 e2-e4 e7-e5 e2-e4 ";
  auto console = [](const Thinking& t) { return printed(print_console_thinking, t); };
  // The console cuts at seven moves and shows the score divided by 100. The speed is (600 + 150)
  // nodes over 75 seconds, which is 10.
  EXPECT_EQ(console(line(12, 35, 600, 150, 75000, 9)),
            CLEAR_LINE + "12)   1:15   0.35      10 n/s  " + seven + "\n");
  EXPECT_EQ(console(line(9, -250, 600, 150, 60999, 9)),
            CLEAR_LINE + " 9)   0:60  -2.50      12 n/s  " + seven + "\n");
  EXPECT_EQ(console(line(6, 0, 600, 150, 999, 1)),
            CLEAR_LINE + " 6)   0: 0   0.00       1 n/s  e2-e4 \n");
  EXPECT_EQ(console(line(6, 0, 0, 150, 999, 1)),
            CLEAR_LINE + " 6)   0: 0   0.00     150 n/s  e2-e4 \n");
}

TEST_F(Report, UciThinkingLine) {
  // A score this high is given as a mate distance instead of centipawns. Speed is 2000 nodes in
  // 250 ms, thus 8000 a second.
  EXPECT_EQ(printed(print_uci_thinking, line(8, 31995, 1500, 500, 250, 2)),
            "info depth 8 score mate 3 time 250 nodes 2000 nps 8000 pv e2e4 e7e5\n");
  // With no time elapsed the speed is reckoned as if 1 ms had passed, which avoids a division by
  // zero: 2000 * 1000 / 1.
  EXPECT_EQ(printed(print_uci_thinking, line(8, -40, 1500, 500, 0, 1)),
            "info depth 8 score cp -40 time 0 nodes 2000 nps 2000000 pv e2e4\n");
}

TEST_F(Report, ThinkingWhileStoppingIsAnEmptyLine) {
  const Thinking stopping = line(8, 100, 10, 10, 10, 2, true);
  EXPECT_EQ(printed(print_console_thinking, stopping), "\n");
  EXPECT_EQ(printed(print_protocol_thinking, stopping), "\n");
  EXPECT_EQ(printed(print_uci_thinking, stopping), "");
}

TEST_F(Report, MovesInBothNotations) {
  struct Case {
    const char* move;
    int protocol;
    const char* text;
  };
  // Protocol texts are whole lines; console texts hold just the move, and the check below adds the
  // prefix and the padding. Console piece letters are Spanish, with C for the knight and D for the
  // queen.
  const Case cases[] = {
      {"f3e5", 0, "Cf3xe5"},  {"f3e5", 1, "move f3e5  \n"},  {"e1d2", 0, "Re1-d2"},
      {"e7e8", 0, "Pe7-e8D"}, {"e7e8", 1, "move e7e8q  \n"},
  };
  for (const Case& c : cases) {
    int index = find_move(c.move);
    ASSERT_GE(index, 0);
    testing::internal::CaptureStdout();
    if (c.protocol)
      print_protocol_move(index);
    else
      print_engine_move(index);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              c.protocol ? c.text : ENGINE_MOVE + c.text + MOVE_END);
  }
  // The four promotions come queen, rook, bishop, knight.
  int queen = find_move("e7e8");
  // Stepping by k works only while find_move returns the first of the four and they lie side by
  // side in the move list.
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
  // The move number shown is the index plus one. The two blanks after the carriage return belong
  // to this line, since the engine's move starts directly with its prefix.
  print_progress_line(4, index);
  print_engine_move(index);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Ply ( 4)  Analizando..(" + std::to_string(index + 1) + ") Cf3xe5 \r  " +
                "Mi jugada: Cf3xe5                           \n ");

  // At 1999 ms the block ends without a speed line.
  SearchStatistics counters{123, 4567, 89, 1000, 3000, 11, 22, 5, 3, 1999};
  const std::string block =
      "\n H-Almacenadas =    123, H-probadas =   4567,   H-exito =     89\n"
      " nodos = 1000, q-nodos = 3000   total nodos = 4000 \n"
      " Evaluaciones cortas = 11,  Evaluaciones completas = 22\n"
      " nulos probados = 5, nulos exitos = 3  \n";
  testing::internal::CaptureStdout();
  print_statistics(counters);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), block);
  // Whole seconds count: 2500 ms becomes 2, and 4000 nodes over 2 seconds give 2000.
  counters.elapsed_ms = 2500;
  testing::internal::CaptureStdout();
  print_statistics(counters);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), block + " Crono = 2seg, Pos/Seg = 2000\n");
}

TEST_F(Report, MateAnnouncements) {
  struct Case {
    int best;
    Side side;
    const char* text;
  };
  // At 31997 and above the game is over and the winner is the side not to move. Below that the
  // distance is (31998 - best) / 2, so 31996 gives 1 and 31970 gives 14. One point lower, nothing
  // is printed, nor for a negative score.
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
    pos.side_to_move = c.side;
    testing::internal::CaptureStdout();
    print_mate_announcement(c.best);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text) << c.best;
  }
}

}  // namespace
