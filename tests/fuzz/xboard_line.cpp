// Protocol lines as an interface sends them, read as the loop reads them, with
// the loop's own rule for when the engine moves, up to "quit" or the end of
// input; edit mode reads its words from the same input, as it does in the
// engine.
#include "board/position.h"
#include "fuzz_support.h"
#include "ui/line_reader.h"
#include "ui/xboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  start_xboard_session();
  feed_standard_input(data, size, "");
  char line[PROTOCOL_LINE_SIZE];
  bool stalled = false;
  // A line a search stopped for comes first, as in the loop.
  for (LineRead read; (read = next_protocol_line(line)) != LineRead::END_OF_INPUT;) {
    // The loop refuses a line too long for it.
    if (read == LineRead::TOO_LONG) continue;
    XboardEffect effect = XboardEffect::NONE;
    with_shallow_searches([&] { effect = xboard_command(line); }, line);
    if (effect == XboardEffect::QUIT) break;
    if (effect == XboardEffect::GAME_CHANGED) stalled = false;
    if (!force_mode && engine_side == pos.side_to_move && !stalled) {
      int plies = pos.game_ply;
      with_shallow_searches([] { xboard_engine_move(); }, "the engine's move");
      stalled = pos.game_ply == plies;
    }
  }
  return 0;
}
