// The console listens to a search with its progress line, thinking lines and
// the keyboard, and announces the move it plays.
#include "ui/console_engine.h"

#include <cstdio>

#include "board/make_move.h"
#include "ui/report.h"
#include "ui/input_poll.h"
#include "ui/pgn.h"
#include "ui/session.h"

namespace {

// The index points into the move list of the position before the move, so the move is printed
// before make_move plays it; the side-to-move line comes after and so names the opponent.
void play_announced(const SearchResult& result) {
  print_engine_move(result.move_index);
  print_statistics(search_statistics());
  make_move(result.move_index);
  note_last_move(MoveAuthor::ENGINE);
  if (test_mode == 0) print_side_to_move();
  print_mate_announcement(result.score);
}

}  // namespace

void print_side_to_move() {
  if (xboard_mode) return;
  std::fputs(pos.side_to_move == WHITE ? " BLANCAS JUEGAN \n\n" : " NEGRAS JUEGAN  \n\n", stdout);
}

void ConsoleReporter::thinking(const Thinking& line) { print_console_thinking(line); }

void ConsoleReporter::root_move_started(int depth, int index) { print_progress_line(depth, index); }

// The point is tested first, so other polls never touch the terminal. The key is not consumed: it
// stays in the line reader and begins the next line read. Input already waiting when the search
// starts therefore stops it at its first alpha-beta poll.
bool ConsoleReporter::should_stop(PollPoint point) { return point == POLL_ALPHA_BETA && key_pressed(); }

void console_engine_move() {
  ConsoleReporter reporter;
  SearchResult result = search_game_position(reporter);
  switch (result.outcome) {
    case SearchOutcome::MOVE_CHOSEN:
      play_announced(result);
      break;
    case SearchOutcome::CHECKMATED:
    case SearchOutcome::STALEMATE:
      print_console_no_legal_move(result.outcome == SearchOutcome::CHECKMATED);
      break;
    // Nothing is printed or played here, so the same side stays to move.
    case SearchOutcome::GAME_HISTORY_FULL:
      break;
  }
}
