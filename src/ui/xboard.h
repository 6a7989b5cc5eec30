// The xboard protocol, version 2.
#pragma once

#include "search/reporter.h"
#include "ui/session.h"
#include "ui/line_reader.h"

// A protocol line holds 254 characters and its line end.
constexpr int PROTOCOL_LINE_SIZE = 256;

// The interface's clocks, as the protocol loop keeps them; xboard_loop
// starts them at 0 and "new" leaves them alone.
extern int session_moves;
extern int moves_base;
extern int increment_ms;
extern int own_time_ms;
extern int opponent_time_ms;
// The hard limits of the clock (from the last "time") and of "st", each
// NO_TIME_LIMIT_MS until set; "new" lifts the one of "st".
extern int clock_limit_ms;
extern int fixed_move_limit_ms;

// Sets move_time_ms, moves_to_go and move_limit_ms for the engine's next move from the clocks.
void compute_move_time();

// Set by "hard", cleared by "easy" and at the start of the protocol: the
// engine thinks on the opponent's time.
extern int ponder_mode;

// What a protocol line did, as far as the loop must know: the command may have
// changed the position or who is to move for the engine, or it was "quit".
enum class XboardEffect { NONE, GAME_CHANGED, QUIT };

// Obeys one protocol line (with or without its line end).
XboardEffect xboard_command(char* line);

// The next line to obey: the one a search stopped for, else one read from
// standard input.
LineRead next_protocol_line(char* line);

// The protocol's start: clocks at 0, pondering off, no line kept.
void start_xboard_session();

// Thinking lines in the protocol's form. Lines that change neither the game
// nor who moves (clocks, ping, post, hard and easy, ...) are obeyed during the
// search, which goes on; any other line stops it and is kept for the loop.
// During the first search after "new" no line is read.
class ProtocolReporter final : public SearchReporter {
 public:
  void thinking(const Thinking& line) override;
  void root_move_started(int depth, int index) override;
  bool should_stop(PollPoint point) override;
};

// Searches with the protocol's thinking lines, stopping for a line that
// changes the game, then sends the move and plays it; false when there was
// none to play. With pondering on, it then searches the position after the
// reply it expects until a line ends that search: when the reply comes, that
// search goes on as the engine's next move, which is played in turn.
bool xboard_engine_move();

// Obeys protocol lines until "quit" or the end of input.
SessionEnd xboard_loop();
