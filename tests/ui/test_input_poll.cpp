#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ui/input_poll.h"
#include "ui/line_reader.h"

namespace {

// Puts a descriptor on standard input for one test and gives the old one back.
class StandardInput : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = dup(STDIN_FILENO); }
  void TearDown() override {
    take_waiting_input();
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    for (int fd : open_)
      if (fd >= 0) close(fd);
  }
  void replace_with(int fd) {
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  // A pipe on standard input; returns its write end.
  int pipe_input() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    replace_with(ends[0]);
    open_[open_count_++] = ends[1];
    return ends[1];
  }
  void close_input() {
    close(open_[0]);
    open_[0] = -1;
  }
  static void send(int fd, const std::string& text) {
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  static std::string next_line(LineEnd end = LineEnd::KEEP) {
    static char line[LONGEST_KEPT_LINE];
    EXPECT_NE(read_line(line, sizeof line, end), LineRead::END_OF_INPUT);
    return line;
  }

 private:
  int saved_ = -1;
  int open_[2] = {-1, -1};
  int open_count_ = 0;
};

TEST_F(StandardInput, PendingLineIsSeenButNotTaken) {
  int writer = pipe_input();
  EXPECT_EQ(input_pending(), 0);
  send(writer, "ping 7\n");
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(next_line(), "ping 7\n");
  EXPECT_EQ(input_pending(), 0);
}

// Interfaces write several lines at once: a line that came in the same write
// as the one the loop took counts as waiting too, and a poll that found
// nothing leaves the next read waiting.
TEST_F(StandardInput, LineOfTheSameWriteIsPending) {
  int writer = pipe_input();
  send(writer, "force\nping 1\n");
  EXPECT_EQ(next_line(), "force\n");
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(next_line(), "ping 1\n");
  EXPECT_EQ(input_pending(), 0);
  EXPECT_EQ(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK, 0);
  send(writer, "go\n");
  EXPECT_EQ(next_line(), "go\n");
}

// A line that comes in pieces is not waiting until its end comes, and the
// pieces the polls took make it up whole; a key is any piece.
TEST_F(StandardInput, LineInPiecesWaitsForItsEnd) {
  int writer = pipe_input();
  send(writer, "isre");
  EXPECT_EQ(input_pending(), 0);
  EXPECT_EQ(key_pressed(), 1);
  send(writer, "ad");
  EXPECT_EQ(input_pending(), 0);
  send(writer, "y\nstop");
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(next_line(LineEnd::DROP), "isready");
  EXPECT_EQ(input_pending(), 0);
  EXPECT_EQ(take_waiting_input(), "stop");
}

// A line far longer than any reader takes costs no more than its kept start,
// however it comes, and the next line is whole.
TEST_F(StandardInput, OverlongLineKeepsItsStart) {
  int writer = pipe_input();
  std::string piece(1 << 14, 'x');
  for (int i = 0; i < 3 * LONGEST_KEPT_LINE / (1 << 14); ++i) {
    send(writer, piece);
    EXPECT_EQ(input_pending(), 0);
  }
  send(writer, "\nisready\n");
  char line[64];
  EXPECT_EQ(read_line(line, sizeof line, LineEnd::DROP), LineRead::TOO_LONG);
  EXPECT_EQ(std::string(line), std::string(63, 'x'));
  EXPECT_EQ(next_line(), "isready\n");
}

// The end of input stops a search like a line, and a last line without its
// line end still counts.
TEST_F(StandardInput, EndOfInputIsPending) {
  int writer = pipe_input();
  send(writer, "quit");
  EXPECT_EQ(input_pending(), 0);
  close_input();
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(next_line(), "quit");
  EXPECT_EQ(input_pending(), 1);
  char line[8];
  EXPECT_EQ(read_line(line, sizeof line, LineEnd::KEEP), LineRead::END_OF_INPUT);
}

TEST_F(StandardInput, KeyFoundStaysFirstInTheInput) {
  int writer = pipe_input();
  send(writer, "e2e4\n");
  EXPECT_EQ(key_pressed(), 1);
  EXPECT_EQ(key_pressed(), 1);
  EXPECT_EQ(next_line(LineEnd::DROP), "e2e4");
}

TEST_F(StandardInput, NothingTypedLeavesTheNextReadWaiting) {
  int writer = pipe_input();
  EXPECT_EQ(key_pressed(), 0);
  EXPECT_EQ(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK, 0);
  send(writer, "go\n");
  EXPECT_EQ(next_line(), "go\n");
}

TEST_F(StandardInput, TerminalIsBackInLineModeWithEcho) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no pty";
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  replace_with(terminal);
  EXPECT_EQ(key_pressed(), 0);
  termios after;
  ASSERT_EQ(tcgetattr(STDIN_FILENO, &after), 0);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);

  // A single key, without a line end, is seen at once.
  send(master, "x");
  usleep(20000);
  EXPECT_EQ(key_pressed(), 1);
  EXPECT_EQ(take_waiting_input(), "x");
  close(master);
}

}  // namespace
