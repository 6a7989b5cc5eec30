// What a search tells whoever started it, and what it asks of them.
#pragma once

#include "board/movegen.h"

// The two places that poll: alpha-beta nodes and quiescence nodes.
enum PollPoint { POLL_ALPHA_BETA, POLL_QUIESCENCE };

// A new best line at the root, with the counters as they stand then.
struct Thinking {
  int depth;
  int score;
  long nodes;   // alpha-beta nodes
  long qnodes;  // quiescence nodes
  long elapsed_ms;
  // The search is stopping: the line it would give is cut short.
  bool stopping;
  // The principal variation, ended by the first move whose from is 0.
  MovePair pv[MAX_PLY + 1];
};

// The console, the protocol loops and the tools each listen in their own way.
// The search calls these a few times per iteration and at its poll points
// (every POLL_INTERVAL nodes), never per node, so a virtual call costs nothing
// that shows.
class SearchReporter {
 public:
  // A new best line at the root; from iteration 6 on.
  virtual void thinking(const Thinking& line) = 0;
  // Entry index of the root list is about to be searched in this iteration.
  virtual void root_move_started(int depth, int index) = 0;
  // Asked at a poll point once the clock has allowed the search to go on:
  // true ends the search.
  virtual bool should_stop(PollPoint point) = 0;
  // Only running of the asked search threads could be started; the search
  // goes on with those.
  virtual void threads_short(int running, int asked) {
    (void)running;
    (void)asked;
  }

 protected:
  ~SearchReporter() = default;
};
