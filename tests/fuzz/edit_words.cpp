// Edit-mode words from standard input up to "." or the end of input. The
// position left must be sound, with every legal move playable and evaluable.
#include "fuzz_support.h"
#include "ui/setup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh_session();
  feed_standard_input(data, size, "");
  edit_position();
  exercise_position();
  return 0;
}
