// Tolvanda: start a game, greet, and hand the terminal to the console dialogue.
// However the dialogue ends (a quit, a protocol's end, the end of input), the
// program ends with status 1.
#include <cstdio>

#include "board/hash_tables.h"
#include "ui/console.h"
#include "ui/console_engine.h"

int main() {
  start_new_game();
  std::printf("Tolvanda %s", VERSION_TEXT);
  print_side_to_move();
  console_loop();
  free_hash_tables();
  return 1;
}
