// Input that arrives in pieces, as a pipe delivers it: after each piece the
// protocols' poll is asked and every line it says is waiting is read. The
// lines must be the input's own lines, cut as the reader cuts them, each one
// given as soon as its end has come and never before.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "ui/line_reader.h"

namespace {

// Small, so that lines too long for it are common.
constexpr int LINE_SIZE = 24;

struct Expected {
  std::string text;
  bool too_long;
};

// The lines of the whole input; the last one may lack its line end.
std::vector<Expected> lines_of(const std::string& input) {
  std::vector<Expected> lines;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string text = input.substr(start, end - start);
    bool too_long = text.size() > LINE_SIZE - 1;
    lines.push_back({text.substr(0, LINE_SIZE - 1), too_long});
    start = end + 1;
  }
  return lines;
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  take_waiting_input();
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
  // Each piece: a length byte (1 to 16 characters), then its characters.
  std::string written;
  std::vector<Expected> expected;
  std::size_t given = 0;
  auto take_waiting_lines = [&] {
    std::size_t line_ends = 0;
    for (char c : written) line_ends += c == '\n';
    while (given < line_ends) {
      check(line_waiting());
      char line[LINE_SIZE];
      LineRead read = read_line(line, LINE_SIZE, LineEnd::DROP);
      check(read == (expected[given].too_long ? LineRead::TOO_LONG : LineRead::LINE));
      check(std::string(line) == expected[given].text.substr(0, std::strlen(line)));
      check(std::memchr(expected[given].text.data(), 0, expected[given].text.size()) != nullptr ||
            std::strlen(line) == expected[given].text.size());
      ++given;
    }
    check(!line_waiting());
  };
  std::string input;
  for (std::size_t i = 0; i < size;) {
    std::size_t length = 1 + data[i++] % 16;
    if (length > size - i) length = size - i;
    input.append(reinterpret_cast<const char*>(data + i), length);
    i += length;
  }
  expected = lines_of(input);
  for (std::size_t i = 0; i < size;) {
    std::size_t length = 1 + data[i++] % 16;
    if (length > size - i) length = size - i;
    if (write(ends[1], data + i, length) != static_cast<ssize_t>(length)) std::abort();
    written.append(reinterpret_cast<const char*>(data + i), length);
    i += length;
    take_waiting_lines();
  }
  close(ends[1]);
  // At the end of input the last line counts without its line end.
  check(line_waiting());
  char line[LINE_SIZE];
  if (given < expected.size()) {
    LineRead read = read_line(line, LINE_SIZE, LineEnd::DROP);
    check(read == (expected[given].too_long ? LineRead::TOO_LONG : LineRead::LINE));
    ++given;
  }
  check(given == expected.size());
  check(read_line(line, LINE_SIZE, LineEnd::DROP) == LineRead::END_OF_INPUT);
  return 0;
}
