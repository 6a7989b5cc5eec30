// What a search tells whoever started it, and what it asks of them.
#pragma once

// The two places that poll: alpha-beta nodes and quiescence nodes.
enum PollPoint { POLL_ALPHA_BETA, POLL_QUIESCENCE };

// The console, the protocol loops and the tools each listen in their own way.
// The search calls these a few times per iteration and at its poll points
// (every POLL_INTERVAL nodes), never per node, so a virtual call costs nothing
// that shows.
class SearchReporter {
 public:
  // A new best line at the root, in row 0 of pv_table; from iteration 6 on.
  virtual void thinking(int depth, int score) = 0;
  // Entry index of the root list is about to be searched in this iteration.
  virtual void root_move_started(int depth, int index) = 0;
  // Asked at a poll point once the clock has allowed the search to go on:
  // true ends the search.
  virtual bool should_stop(PollPoint point) = 0;

 protected:
  ~SearchReporter() = default;
};
