// Tolvanda: start a game, greet, and hand the terminal to the console dialogue.
#include <cstdio>

#include "ui/console.h"
#include "ui/game_settings.h"

int main() {
  start_new_game();
  std::printf("Tolvanda %s", VERSION_TEXT);
  print_side_to_move();
  console_loop();
}
