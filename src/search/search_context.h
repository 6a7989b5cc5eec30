// What one search thread learns and counts as it searches: the ordering tables
// (hash move, principal variation, killers, history), the order keys of its
// move lists, its iteration and its counters. Each thread has its own, reached
// as search: an object with no constructor to run, so that reading it is one
// load at a fixed offset from the thread pointer. The transposition table, the
// limits, the clock and the stop flag are shared by all threads and kept
// elsewhere.
#pragma once

#include "board/position.h"
#include "search/history_journal.h"
#include "search/move_ordering.h"

// Room for the history writes of the subtrees of nodes waiting to generate.
constexpr int HISTORY_JOURNAL_CAPACITY = 1 << 14;

struct SearchContext {
  // Read by the generators to score the moves they write.
  MoveOrdering ordering;
  int history_max;  // largest history value written in this search
  HistoryJournal<HISTORY_SIZE, HISTORY_JOURNAL_CAPACITY> journal;
  // The move picker's sort keys, parallel to the move stack, with one slot
  // before the first list so that the sort can put a bound before any list.
  int order_key_slots[1 + MOVE_STACK_SIZE];
  int iteration_depth;
  int helper_index;  // 0 in the main thread, which alone polls the clock and input
  int max_depth;     // the depth limit, this thread's copy of the search's
  long nodes;
  long qnodes;
  long null_tried;
  long null_cutoffs;
  long tt_probes;
  long tt_hits;
  long tt_stores;  // every write since the program started
};
extern thread_local constinit SearchContext search;

// Row ply of the principal variation becomes the move followed by row ply + 1.
inline void save_pv(int ply, int from, int to) {
  MovePair* row = search.ordering.pv_table[ply];
  const MovePair* below = search.ordering.pv_table[ply + 1];
  row[0] = {from, to};
  for (int i = 0; i < MAX_PLY; ++i) {
    row[i + 1] = below[i];
    if (below[i].from == 0) break;
  }
}
