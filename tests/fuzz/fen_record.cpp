// FEN records as setboard hands them to the reader. A record that is taken
// must give a sound position on which every legal move can be played and
// evaluated, and a shallow search can run; a refused one gives the start
// position, which must be sound too.
#include <string>

#include "board/position.h"
#include "fuzz_support.h"
#include "search/time_manager.h"
#include "ui/game_settings.h"
#include "ui/setup.h"
#include "ui/xboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  std::string record(reinterpret_cast<const char*>(data), size);
  try_setup_position(record.c_str());
  exercise_position();
  xboard_mode = 1;
  new_game_marker = 2;
  move_time_ms = NO_TIME_LIMIT_MS;
  with_shallow_searches([] { xboard_engine_move(); }, "a search");
  return 0;
}
