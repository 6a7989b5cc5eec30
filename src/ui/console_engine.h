// The engine's move in the console dialogue, and whose move it is next.
#pragma once

#include "search/reporter.h"

// Progress and thinking lines in the console's form; a key pressed during an
// alpha-beta poll stops the search (quiescence nodes come too often for a look
// at the keyboard).
class ConsoleReporter final : public SearchReporter {
 public:
  void thinking(const Thinking& line) override;
  void root_move_started(int depth, int index) override;
  bool should_stop(PollPoint point) override;
};

// Searches with the console's progress and thinking lines, stopping at a key;
// then prints the move with the search's statistics and plays it, or says
// that the game is over.
void console_engine_move();

// Says who is to move; silent while an interface talks xboard.
void print_side_to_move();
