// Looks at standard input without blocking; whatever is found stays there for
// the next read.
#include "ui/input_poll.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool descriptor_ready() {
  fd_set read_set;
  FD_ZERO(&read_set);
  FD_SET(STDIN_FILENO, &read_set);
  timeval no_wait = {0, 0};
  if (select(16, &read_set, nullptr, nullptr, &no_wait) <= 0) return false;
  return FD_ISSET(STDIN_FILENO, &read_set);
}

// One character from the stream, which takes it from the stream's buffer when
// it holds one and else reads the descriptor without waiting; the character is
// pushed back.
bool stream_has_char() {
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags != -1) fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK);
  int c = std::getchar();
  if (flags != -1) fcntl(STDIN_FILENO, F_SETFL, flags);
  if (c == EOF) {
    // The read that found nothing must not make the next line read give up.
    std::clearerr(stdin);
    return false;
  }
  std::ungetc(c, stdin);
  return true;
}

}  // namespace

// The descriptor first; a line that came with the one the protocol reader took
// already sits in the stream's buffer, where the descriptor does not show it.
int input_pending() { return descriptor_ready() || stream_has_char() ? 1 : 0; }

// Character mode without echo, so that a single key counts; a pipe or a file
// has no terminal attributes, and the read works on it all the same.
int key_pressed() {
  termios saved;
  bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  bool found = stream_has_char();
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return found ? 1 : 0;
}
