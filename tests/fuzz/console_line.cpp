// Console lines, the level dialogue's answers among them, as a person types
// them. The words that end the program or enter a protocol loop, and the
// built-in test suite (a fixed routine that reads nothing), are skipped; two
// blank lines after the input keep the level dialogue from meeting the end of
// input, which ends the program.
#include <cstring>

#include "fuzz_support.h"
#include "ui/console.h"

namespace {

bool skipped(const char* line) {
  static const char* const words[] = {"Q", "QUIT", "EXIT", "XBOARD", "UCI", "TEST"};
  for (const char* word : words)
    if (std::strcmp(line, word) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  feed_standard_input(data, size, "\n\n");
  char line[COMMAND_BUFFER_SIZE];
  while (input_left()) {
    if (!read_command("", line, COMMAND_BUFFER_SIZE) || skipped(line)) continue;
    with_shallow_searches([&] { console_command(line); }, line);
  }
  return 0;
}
