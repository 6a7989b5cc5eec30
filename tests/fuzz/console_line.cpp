// Console lines, the level dialogue's answers among them, as a person types
// them. A quit or the end of input inside the level dialogue ends the input's
// run, as it ends the console. The words that enter a protocol loop, and the
// built-in test suite (a fixed routine that reads nothing), are skipped.
#include <cstring>

#include "fuzz_support.h"
#include "ui/console.h"

namespace {

bool skipped(const char* line) {
  static const char* const words[] = {"XBOARD", "UCI", "TEST"};
  for (const char* word : words)
    if (std::strcmp(line, word) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  feed_standard_input(data, size, "");
  char line[COMMAND_BUFFER_SIZE];
  SessionEnd end = SessionEnd::GOES_ON;
  while (end == SessionEnd::GOES_ON && input_left()) {
    if (read_command("", line, COMMAND_BUFFER_SIZE) != LineRead::LINE || skipped(line)) continue;
    with_shallow_searches([&] { end = console_command(line); }, line);
  }
  return 0;
}
