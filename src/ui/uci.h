// The UCI protocol: the third way of talking, beside the console and xboard.
#pragma once

#include "search/reporter.h"
#include "search/time_manager.h"
#include "ui/session.h"

// A "position" line lists every move of a game.
constexpr int UCI_LINE_SIZE = 1 << 17;

// The numbers a "go" line may carry, in the order of their words.
enum GoField { GO_WTIME, GO_BTIME, GO_WINC, GO_BINC, GO_MOVESTOGO, GO_MOVETIME, GO_DEPTH, GO_NODES, GO_MATE, GO_FIELDS };

// The root moves of "searchmoves" are the legal ones it listed; listed counts
// every word it was given.
struct GoRequest {
  int value[GO_FIELDS];
  bool given[GO_FIELDS];
  bool infinite;
  bool ponder;
  bool searchmoves;
  int listed;
  int root_move_count;
  Move root_moves[MOVES_PER_PLY];
};

// Reads the words after "go" for the game position; each word it cannot use,
// and each clock it holds to its range, gets an "info string". A node or mate
// count below 1 or unreadable asks for the smallest search of its kind.
GoRequest read_go(const char* words);
// The limits of the search the request asks for, for the side to move; no
// deeper than the game settings' depth. The request must outlive the search
// (the limits point at its root moves).
SearchLimits go_limits(const GoRequest& request);

// "info" lines at the protocol's thinking moments. At a poll point an
// "isready" that has come is answered and the search goes on, and so does a
// ponder search at "ponderhit", which from then on keeps to its clock; any
// other line stops it and is kept for the loop.
class UciReporter final : public SearchReporter {
 public:
  void thinking(const Thinking& line) override;
  void root_move_started(int depth, int index) override;
  bool should_stop(PollPoint point) override;
  void threads_short(int running, int asked) override;
};

// The next line to obey, without its line end: the one a search stopped for,
// else one read from standard input. False at the end of input.
bool next_uci_line(char* line);

// Forgets the game and any line kept from a search: the session starts afresh.
void start_uci_session();

// Obeys one UCI line; QUIT for "quit".
SessionEnd uci_command(const char* line);

// Answers the "uci" that switched to the protocol, then obeys UCI lines until
// "quit" or the end of input.
SessionEnd uci_loop();
