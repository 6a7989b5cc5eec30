// The input is read from the descriptor in chunks and split into lines here,
// never through the stream functions, so that what a poll has read is what the
// next line read finds: a line that came in the same write as the one before
// it counts as waiting, and a line that comes in pieces is kept until its end.
#include "ui/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace {

struct Line {
  std::string text;
  bool too_long = false;  // characters past LONGEST_KEPT_LINE were dropped
  bool has_end = false;   // false only for the last line of the input
};

// Whole lines in the order they came, then the line still coming.
std::deque<Line> lines;
Line partial;
// The characters of the first whole line that read_char has taken.
std::size_t taken;
bool input_ended;

void add_char(char c) {
  if (c == '\n') {
    partial.has_end = true;
    lines.push_back(std::move(partial));
    partial = Line();
  } else if (partial.text.size() < static_cast<std::size_t>(LONGEST_KEPT_LINE)) {
    partial.text += c;
  } else {
    partial.too_long = true;
  }
}

void end_input() {
  input_ended = true;
  if (partial.text.empty() && !partial.too_long) return;
  lines.push_back(std::move(partial));
  partial = Line();
}

bool descriptor_ready() {
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) > 0;
}

// One read of the descriptor, which waits when nothing has come; whatever it
// brings is split into lines.
void read_chunk() {
  char chunk[4096];
  ssize_t count;
  while ((count = read(STDIN_FILENO, chunk, sizeof chunk)) < 0) {
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) break;
    // A descriptor another program left non-blocking: wait for it instead.
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, -1);
  }
  if (count <= 0) {
    end_input();
    return;
  }
  for (ssize_t i = 0; i < count; ++i) add_char(chunk[i]);
}

// Waits until a whole line or the end of input is there.
void wait_for_line() {
  if (lines.empty() && !input_ended) std::fflush(stdout);
  while (lines.empty() && !input_ended) read_chunk();
}

}  // namespace

LineRead read_line(char* buffer, int size, LineEnd line_end) {
  wait_for_line();
  if (lines.empty()) {
    buffer[0] = 0;
    return LineRead::END_OF_INPUT;
  }
  Line line = std::move(lines.front());
  lines.pop_front();
  std::size_t start = taken;
  taken = 0;
  std::size_t capacity = static_cast<std::size_t>(size - (line_end == LineEnd::KEEP ? 2 : 1));
  std::size_t length = line.text.size() - start;
  bool too_long = line.too_long || length > capacity;
  if (length > capacity) length = capacity;
  std::memcpy(buffer, line.text.data() + start, length);
  if (line_end == LineEnd::KEEP && line.has_end) buffer[length++] = '\n';
  buffer[length] = 0;
  return too_long ? LineRead::TOO_LONG : LineRead::LINE;
}

int read_char() {
  for (;;) {
    wait_for_line();
    if (lines.empty()) return EOF;
    Line& line = lines.front();
    if (taken < line.text.size()) return static_cast<unsigned char>(line.text[taken++]);
    bool has_end = line.has_end;
    lines.pop_front();
    taken = 0;
    if (has_end) return '\n';
  }
}

bool line_waiting() {
  while (lines.empty() && !input_ended && descriptor_ready()) read_chunk();
  return !lines.empty() || input_ended;
}

bool char_waiting() {
  auto any = [] { return !lines.empty() || !partial.text.empty() || partial.too_long; };
  if (!any() && !input_ended && descriptor_ready()) read_chunk();
  return any();
}

std::string take_waiting_input() {
  while (!input_ended && descriptor_ready()) read_chunk();
  std::string text;
  for (const Line& line : lines) {
    text += line.text.substr(&line == &lines.front() ? taken : 0);
    if (line.has_end) text += '\n';
  }
  text += partial.text;
  lines.clear();
  partial = Line();
  taken = 0;
  input_ended = false;
  return text;
}

const char* next_word(const char* text, char* word, int size) {
  while (*text && is_blank(*text)) ++text;
  int length = 0;
  for (; *text && !is_blank(*text); ++text)
    if (word && length < size - 1) word[length++] = *text;
  if (word) word[length] = 0;
  return text;
}
