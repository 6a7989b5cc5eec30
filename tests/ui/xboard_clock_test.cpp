// The protocol's clock commands and the move time they leave for the search.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "board/position.h"
#include "ui/game_settings.h"
#include "ui/saved_settings.h"
#include "ui/xboard.h"

namespace {

// Feeds text commands to xboard_command and checks the global clock settings they leave: the time
// for a move, its upper limit, and the moves left to a control. The fixture saves the shared
// settings and the game ply, sets a known state before each test, and puts things back afterwards.
// Within a test nothing is reset between calls to run, so later commands build on the clocks,
// increments and controls set by earlier ones. Clock readings arrive in hundredths of a second and
// settings are kept in milliseconds, so "time 30000" means 300000 ms.
class XboardClock : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SavedSettings::now();
    saved_ply_ = pos.game_ply;
    // The save above has to come first, or these test values would be what TearDown restores.
    session_moves = moves_base = increment_ms = own_time_ms = opponent_time_ms = 0;
    clock_limit_ms = fixed_move_limit_ms = move_limit_ms = NO_TIME_LIMIT_MS;
    move_time_ms = 10000;
    moves_to_go = 20;
    max_depth = 64;
    pos.game_ply = 0;
    engine_side = BLACK;
  }

  void TearDown() override {
    saved_.restore();
    // SavedSettings is restored separately from the ply, and the clock fields are cleared after
    // the restore so that these values are the ones left behind.
    pos.game_ply = saved_ply_;
    session_moves = moves_base = increment_ms = own_time_ms = opponent_time_ms = 0;
    clock_limit_ms = fixed_move_limit_ms = NO_TIME_LIMIT_MS;
  }

  // Runs protocol lines as the loop hands them over and returns what they printed.
  static std::string run(std::initializer_list<const char*> lines) {
    testing::internal::CaptureStdout();
    for (const char* text : lines) {
      // The handler takes a writable char buffer, so each literal is copied into a fresh one.
      // strcpy does not check the length: a line and its terminator must fit in
      // PROTOCOL_LINE_SIZE.
      char line[PROTOCOL_LINE_SIZE];
      std::strcpy(line, text);
      xboard_command(line);
    }
    return testing::internal::GetCapturedStdout();
  }

 private:
  SavedSettings saved_{};
  int saved_ply_ = 0;
};

// 300000 ms shared over 40 moves would give 7500; the cap of 30 makes it 10000, while moves_to_go
// still reports the uncapped 40.
TEST_F(XboardClock, MovesPerControlTakesAShareOfTheMovesLeftCappedAtThirty) {
  pos.game_ply = 1;
  EXPECT_EQ(run({"level 40 5 0\n", "time 30000\n"}), "");
  EXPECT_EQ(move_time_ms, 10000);
  EXPECT_EQ(moves_to_go, 40);
  EXPECT_EQ(moves_base, 40);
}

TEST_F(XboardClock, SuddenDeathThinksLessWhenBehind) {
  // The opponent's clock goes in before the engine's own, so the comparison uses both new
  // readings. Ahead, the share is 300000 / 30 = 10000; behind, it is 300000 / 40 = 7500. With no
  // control to reach, moves_to_go keeps the 20 from SetUp.
  run({"level 0 5 0\n", "otim 20000\n", "time 30000\n"});
  EXPECT_EQ(move_time_ms, 10000);
  run({"otim 40000\n", "time 30000\n"});
  EXPECT_EQ(move_time_ms, 7500);
  EXPECT_EQ(moves_to_go, 20);
}

TEST_F(XboardClock, IncrementIsAddedToAShareOfTheClock) {
  // With an increment the divisors differ: 36 when behind, so 12000 + 60000 / 36 = 13666, and 26
  // when ahead.
  run({"level 0 2 12\n", "otim 10000\n", "time 6000\n"});
  EXPECT_EQ(move_time_ms, 13666);
  run({"otim 1000\n", "time 6000\n"});
  EXPECT_EQ(move_time_ms, 12000 + 60000 / 26);
}

TEST_F(XboardClock, FractionalIncrementAddsItsMilliseconds) {
  // As xboard sends a clock of 10 s plus 0.1 s a move: 100 + 10000 / 26.
  EXPECT_EQ(run({"level 0 0:10 0.1\n", "time 1000\n", "otim 1000\n"}), "");
  EXPECT_EQ(increment_ms, 100);
  EXPECT_EQ(move_time_ms, 484);
}

TEST_F(XboardClock, IncrementSecondsAreRoundedToTheNearestMillisecond) {
  struct Case {
    const char* line;
    int expected_ms;
  };
  // A half rounds up, as 1234.5 ms becomes 1235, and 999.6 ms carries into a full second. Negative
  // values end at 0 and values too large at INT_MAX, both without an error line.
  const Case cases[] = {
      {"level 0 0:10 0.1\n", 100},   {"level 40 5 2.5\n", 2500},  {"level 0 1:30 .5\n", 500},
      {"level 0 5 12\n", 12000},     {"level 0 5 5.\n", 5000},    {"level 0 5 +0.25\n", 250},
      {"level 0 5 1.2345\n", 1235},  {"level 0 5 0.0004\n", 0},   {"level 0 5 0.9996\n", 1000},
      {"level 0 5 -0.5\n", 0},       {"level 0 5 99999999.9\n", INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({c.line}), "") << c.line;
    EXPECT_EQ(increment_ms, c.expected_ms) << c.line;
  }
}

TEST_F(XboardClock, LevelIgnoresTheBaseTimeWord) {
  run({"level 40 1:30 0\n"});
  EXPECT_EQ(session_moves, 40);
  EXPECT_EQ(moves_base, 40);
  EXPECT_EQ(increment_ms, 0);
}

TEST_F(XboardClock, ReachingTheControlStartsTheNextOne) {
  run({"level 40 5 0\n"});
  struct Case {
    int ply;
    int side;
    int time_cs;
    int expected_ms;
    int expected_to_go;
    int expected_base;
  };
  // The rows depend on their order: the second moves the base from 40 to 80, and the third counts
  // from that new base. Half the ply, rounded down, is the number of moves already played, 38 at
  // ply 76. With one move left the clock is still split in two.
  const Case cases[] = {
      {76, WHITE, 5000, 50000 / 2, 1, 40},    // left 40 - 38 - 1 = 1
      {78, WHITE, 4000, 40000 / 40, 40, 80},  // left 0: the control is reached
      {79, BLACK, 6000, 60000 / 30, 41, 80},  // left 80 - 39 = 41, capped at 30
  };
  for (const Case& c : cases) {
    pos.game_ply = c.ply;
    engine_side = c.side;
    std::string time = "time " + std::to_string(c.time_cs) + "\n";
    run({time.c_str()});
    EXPECT_EQ(move_time_ms, c.expected_ms) << "ply " << c.ply;
    EXPECT_EQ(moves_to_go, c.expected_to_go) << "ply " << c.ply;
    EXPECT_EQ(moves_base, c.expected_base) << "ply " << c.ply;
  }
}

TEST_F(XboardClock, PastAControlWithoutClockReadingsFallsBackToSuddenDeath) {
  run({"level 40 5 0\n"});
  // Ply 100 is 50 moves a side, beyond the base of 40, and no reading came in between to advance
  // it. The share then follows the sudden death divisors, 30 ahead and 40 behind, and neither the
  // base nor moves_to_go is touched.
  pos.game_ply = 100;
  moves_to_go = 7;
  run({"otim 1000\n", "time 30000\n"});
  EXPECT_EQ(move_time_ms, 300000 / 30);
  run({"otim 90000\n", "time 30000\n"});
  EXPECT_EQ(move_time_ms, 300000 / 40);
  EXPECT_EQ(moves_to_go, 7);
  EXPECT_EQ(moves_base, 40);
}

TEST_F(XboardClock, NegativeIncrementCountsAsNone) {
  // The divisor is 30, not the 26 used with an increment, so a negative increment selects plain
  // sudden death.
  run({"level 0 2 -5\n", "time 6000\n"});
  EXPECT_EQ(increment_ms, 0);
  EXPECT_EQ(move_time_ms, 60000 / 30);
}

TEST_F(XboardClock, HugeAndNegativeNumbersAreHeldToSafeTimes) {
  // Clocks out of the millisecond range are named, and still read as the nearest end.
  EXPECT_EQ(run({"time 99999999999\n", "otim 214748365\n"}),
            "Error (unknown command): time\nError (unknown command): otim\n");
  EXPECT_EQ(own_time_ms, INT_MAX);
  EXPECT_EQ(opponent_time_ms, INT_MAX);
  EXPECT_EQ(move_time_ms, INT_MAX / 30);
  EXPECT_EQ(run({"time -300\n", "otim -1\n"}), "Error (unknown command): time\nError (unknown command): otim\n");
  EXPECT_EQ(move_time_ms, 0);
  EXPECT_EQ(move_limit_ms, 0);
  EXPECT_EQ(run({"time 0\n", "otim 214748364\n"}), "");
  EXPECT_EQ(move_limit_ms, 0);
  run({"st 4000000000\n"});
  EXPECT_EQ(move_time_ms, INT_MAX);
  run({"st 40000\n"});  // long, but its milliseconds fit: not cut down
  EXPECT_EQ(move_time_ms, 40000000);
  run({"st 7\n"});
  EXPECT_EQ(move_time_ms, 7000);
  // The increment alone already fills the int range, so adding the share of the clock must stop at
  // INT_MAX rather than wrap.
  run({"level 0 2 99999999\n", "time 6000\n"});
  EXPECT_EQ(increment_ms, INT_MAX);
  EXPECT_EQ(move_time_ms, INT_MAX);
}

// The clock's bound: at most four fifths of it, and 30 ms short of its end;
// ordinary clocks keep their move time, which the bound leaves room to double.
TEST_F(XboardClock, TheClockBoundsEveryMove) {
  // The two bounds cross at 150 ms: 1390 ms gives four fifths, 1112, while 50 ms gives 50 - 30 =
  // 20. At 10 ms the reserve would leave less than nothing, so a fifth, 2, is used. The opponent's
  // clock stays 0 throughout, which keeps the divisors at 26 and 30.
  struct Case {
    const char* level;
    const char* time;
    int move_time, limit;
  } cases[] = {
      {"level 0 5 0\n", "time 30000\n", 10000, 240000},        // 5 min sudden death
      {"level 0 0:05 1\n", "time 500\n", 1000 + 5000 / 26, 4000},
      {"level 0 0:05 1\n", "time 139\n", 1000 + 1390 / 26, 1112},  // below three increments: it bites
      {"level 0 1 1\n", "time 50\n", 1000 + 500 / 26, 400},
      {"level 0 0:10 0.1\n", "time 5\n", 100 + 50 / 26, 20},
      {"level 0 0:10 0.1\n", "time 1\n", 100, 2},           // below the reserve: a fifth
      {"level 40 5 0\n", "time 300\n", 3000 / 30, 2400},
  };
  for (const Case& c : cases) {
    run({c.level, c.time});
    EXPECT_EQ(move_time_ms, c.move_time) << c.level << c.time;
    EXPECT_EQ(move_limit_ms, c.limit) << c.level << c.time;
  }
}

// "st" is a hard limit with the same reserve; the clock's bound still holds
// when it is the smaller, and "new" lifts it with the other settings.
TEST_F(XboardClock, FixedTimePerMoveIsAHardLimit) {
  run({"st 1\n"});
  EXPECT_EQ(move_time_ms, 1000);
  EXPECT_EQ(move_limit_ms, 800);
  run({"st 10\n"});
  EXPECT_EQ(move_limit_ms, 8000);
  // A clock of 1000 ms allows 800, less than the 8000 from "st 10". The longer clock after it
  // brings 8000 back, so the fixed limit outlives a tighter clock reading.
  run({"time 100\n"});
  EXPECT_EQ(move_limit_ms, 800);
  run({"time 100000\n"});
  EXPECT_EQ(move_limit_ms, 8000);
  run({"new\n"});
  EXPECT_EQ(move_limit_ms, NO_TIME_LIMIT_MS);
  run({"st 0\n"});
  EXPECT_EQ(move_limit_ms, 0);
}

TEST_F(XboardClock, DepthLimitLiftsTheTimeLimit) {
  run({"sd 6\n"});
  EXPECT_EQ(max_depth, 6);
  EXPECT_EQ(move_time_ms, NO_TIME_LIMIT_MS);
}

TEST_F(XboardClock, MalformedNumbersChangeNothingAndNameTheCommand) {
  // "level 40 5" has a good move count but no increment, and session_moves must still be 0
  // afterwards: a line is accepted whole or not at all.
  const char* lines[] = {"time\n", "time abc\n", "time 12x\n", "otim\n", "st -\n",
                         "sd\n",   "level 40 5\n", "level x 5 0\n", "ping\n", "ping seven\n",
                         "level 0 0:10 0.1x\n", "level 0 0:10 abc\n", "level 0 0:10 .\n",
                         "level 0 0:10 1.2.3\n", "level 0 0:10 0,1\n", "level 0.5 0:10 1\n"};
  for (const char* line : lines) {
    // The error names just the command, so the expected word ends at the first space or newline.
    std::string word(line, std::strcspn(line, " \n"));
    EXPECT_EQ(run({line}), "Error (unknown command): " + word + "\n") << line;
  }
  EXPECT_EQ(move_time_ms, 10000);
  EXPECT_EQ(max_depth, 64);
  EXPECT_EQ(own_time_ms, 0);
  EXPECT_EQ(session_moves, 0);
  EXPECT_EQ(increment_ms, 0);
  EXPECT_EQ(moves_to_go, 20);
}

TEST_F(XboardClock, PingAnswersWithItsNumber) {
  EXPECT_EQ(run({"ping 7\n", "ping -3\n"}), "pong 7\npong -3\n");
}

}  // namespace
