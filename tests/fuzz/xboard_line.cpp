// Protocol lines as an interface sends them, with the loop's own rule for
// when the engine moves. "quit" is skipped, since it ends the program; edit
// mode reads its words from the same input, as it does in the engine.
#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "fuzz_support.h"
#include "ui/game_settings.h"
#include "ui/xboard.h"

namespace {

// One line with its line end; false at the end of input. A line too long for
// the buffer is read to its end and skipped, as the loop refuses it.
bool read_line(char* line) {
  if (std::fgets(line, PROTOCOL_LINE_SIZE, stdin) == nullptr) return false;
  if (std::strchr(line, '\n') != nullptr || !input_left()) return true;
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
  line[0] = 0;
  return true;
}

bool is_quit(const char* line) {
  char word[PROTOCOL_LINE_SIZE];
  return std::sscanf(line, "%255s", word) == 1 && std::strcmp(word, "quit") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  xboard_mode = 1;
  session_moves = moves_base = increment_ms = own_time_ms = opponent_time_ms = 0;
  feed_standard_input(data, size, "");
  char line[PROTOCOL_LINE_SIZE];
  bool stalled = false;
  while (read_line(line)) {
    if (is_quit(line)) continue;
    int changed = 0;
    with_shallow_searches([&] { changed = xboard_command(line); }, line);
    if (changed) stalled = false;
    if (!force_mode && engine_side == side_to_move && !stalled) {
      int plies = game_ply;
      with_shallow_searches([] { xboard_engine_move(); }, "the engine's move");
      stalled = game_ply == plies;
    }
  }
  return 0;
}
