// UCI lines as an interface sends them, read the way the loop reads them, so
// that the lines a search takes from the input come back to the loop. A line
// with the word "quit" anywhere is skipped, since it may end the program (the
// words before a command are skipped as unknown).
#include <cstring>

#include "board/position.h"
#include "fuzz_support.h"
#include "ui/game_settings.h"
#include "ui/uci.h"

namespace {

// The loop's words are split at the same blanks.
constexpr const char* BLANKS = " \t\r\n";

bool has_quit(const char* line) {
  for (const char* p = line + std::strspn(line, BLANKS); *p; p += std::strspn(p, BLANKS)) {
    std::size_t length = std::strcspn(p, BLANKS);
    if (length == 4 && std::strncmp(p, "quit", 4) == 0) return true;
    p += length;
  }
  return false;
}

char line[UCI_LINE_SIZE];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  xboard_mode = 1;
  start_uci_session();
  feed_standard_input(data, size, "");
  while (next_uci_line(line)) {
    if (has_quit(line)) continue;
    with_shallow_searches([] { uci_command(line); }, line);
  }
  return 0;
}
