// The searches' looks at standard input, which never block; whatever they
// find waits in the line reader for the next read.
#include "ui/input_poll.h"

#include <termios.h>
#include <unistd.h>

#include "ui/line_reader.h"

// A line still coming does not count: the protocols obey whole lines only.
int input_pending() { return line_waiting() ? 1 : 0; }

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
  bool found = char_waiting();
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return found ? 1 : 0;
}
