// Looks at standard input without blocking; whatever is found stays there for
// the next read.
#include "ui/input_poll.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

int input_pending() {
  fd_set read_set;
  FD_ZERO(&read_set);
  FD_SET(STDIN_FILENO, &read_set);
  timeval no_wait = {0, 0};
  if (select(16, &read_set, nullptr, nullptr, &no_wait) <= 0) return 0;
  return FD_ISSET(STDIN_FILENO, &read_set) ? 1 : 0;
}

// Character mode without echo, and a read that does not wait; a pipe or a file
// has no terminal attributes, and the read works on it all the same.
int key_pressed() {
  termios saved;
  bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  if (flags != -1) fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK);
  int c = std::getchar();
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  if (flags != -1) fcntl(STDIN_FILENO, F_SETFL, flags);
  if (c == EOF) {
    // The read that found nothing must not make the next line read give up.
    std::clearerr(stdin);
    return 0;
  }
  std::ungetc(c, stdin);
  return 1;
}
