// Tolvanda: start a game, greet, and hand the terminal to the console dialogue.
#include <cstdio>

#include "board/position.h"
#include "ui/console.h"

int main() {
  new_game();
  std::printf("Tolvanda %s", VERSION_TEXT);
  print_side_to_move();
  console_loop();
}
