// UCI lines as an interface sends them, read the way the loop reads them, so
// that the lines a search takes from the input come back to the loop, which
// ends at "quit" as the loop does.
#include "fuzz_support.h"
#include "ui/uci.h"

namespace {

char line[UCI_LINE_SIZE];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  start_uci_session();
  feed_standard_input(data, size, "");
  SessionEnd end = SessionEnd::GOES_ON;
  while (end == SessionEnd::GOES_ON && next_uci_line(line))
    with_shallow_searches([&] { end = uci_command(line); }, line);
  return 0;
}
