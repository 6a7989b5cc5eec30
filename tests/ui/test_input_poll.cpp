#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "ui/input_poll.h"

namespace {

// Puts a descriptor on standard input for one test and gives the old one back.
class StandardInput : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = dup(STDIN_FILENO); }
  void TearDown() override {
    int flags = fcntl(STDIN_FILENO, F_GETFL);
    fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK);
    while (std::getchar() != EOF) {
    }
    std::clearerr(stdin);
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    for (int fd : open_) close(fd);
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
  static void send(int fd, const char* text) {
    ASSERT_EQ(write(fd, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
  }

 private:
  int saved_ = -1;
  int open_[2] = {-1, -1};
  int open_count_ = 0;
};

TEST_F(StandardInput, PendingInputIsSeenButNotRead) {
  int writer = pipe_input();
  EXPECT_EQ(input_pending(), 0);
  send(writer, "ping 7\n");
  EXPECT_EQ(input_pending(), 1);
  EXPECT_EQ(input_pending(), 1);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "ping 7\n");
  EXPECT_EQ(input_pending(), 0);
}

// Interfaces write several lines at once: the line the protocol reader took
// into the stream's buffer along with the first one counts as waiting too, and
// a read that found nothing leaves the next read waiting.
TEST_F(StandardInput, LineInTheStreamBufferIsPending) {
  int writer = pipe_input();
  send(writer, "force\nping 1\n");
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "force\n");
  EXPECT_EQ(input_pending(), 1);
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "ping 1\n");
  EXPECT_EQ(input_pending(), 0);
  EXPECT_FALSE(std::feof(stdin));
  EXPECT_EQ(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK, 0);
  send(writer, "go\n");
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "go\n");
}

TEST_F(StandardInput, KeyFoundStaysFirstInTheInput) {
  int writer = pipe_input();
  send(writer, "e2e4\n");
  EXPECT_EQ(key_pressed(), 1);
  EXPECT_EQ(key_pressed(), 1);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "e2e4\n");
}

TEST_F(StandardInput, NothingTypedLeavesTheNextReadWaiting) {
  int writer = pipe_input();
  EXPECT_EQ(key_pressed(), 0);
  EXPECT_FALSE(std::feof(stdin));
  EXPECT_FALSE(std::ferror(stdin));
  EXPECT_EQ(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK, 0);
  send(writer, "go\n");
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
  EXPECT_STREQ(line, "go\n");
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
  EXPECT_EQ(std::getchar(), 'x');
  close(master);
}

}  // namespace
