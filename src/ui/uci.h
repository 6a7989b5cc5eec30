// The UCI protocol: the third way of talking, beside the console and xboard.
#pragma once

#include "search/reporter.h"
#include "search/time_control.h"

// A "position" line lists every move of a game.
constexpr int UCI_LINE_SIZE = 1 << 17;

// The numbers a "go" line may carry, in the order of their words.
enum GoField { GO_WTIME, GO_BTIME, GO_WINC, GO_BINC, GO_MOVESTOGO, GO_MOVETIME, GO_DEPTH, GO_NODES, GO_MATE, GO_FIELDS };

struct GoRequest {
  int value[GO_FIELDS];
  bool given[GO_FIELDS];
  bool infinite;
};

// Reads the words after "go"; each word it cannot use gets an "info string".
GoRequest read_go(const char* words);
// The limits of the search the request asks for, for the side to move; no
// deeper than the game settings' depth.
SearchLimits go_limits(const GoRequest& request);

// "info" lines at the protocol's thinking moments. At a poll point an
// "isready" that has come is answered and the search goes on; any other line
// stops it and is kept for the loop.
class UciReporter final : public SearchReporter {
 public:
  void thinking(int depth, int score) override;
  void root_move_started(int depth, int index) override;
  bool should_stop(PollPoint point) override;
};

// The next line to obey, without its line end: the one a search stopped for,
// else one read from standard input. False at the end of input.
bool next_uci_line(char* line);

// Forgets the game and any line kept from a search: the session starts afresh.
void start_uci_session();

// Obeys one UCI line.
void uci_command(const char* line);

// Answers the "uci" that switched to the protocol, then obeys UCI lines until
// "quit" or the end of input.
[[noreturn]] void uci_loop();
