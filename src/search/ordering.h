// The search's ordering tables: the hash move, the principal variation, the
// killers and the history, which the move generators read to score moves.
#pragma once

#include "board/movegen.h"

extern MoveOrdering ordering;
extern int history_max;  // largest history value written in this search

// Row ply of the principal variation becomes the move followed by row ply + 1.
inline void save_pv(int ply, int from, int to) {
  MovePair* row = ordering.pv_table[ply];
  const MovePair* below = ordering.pv_table[ply + 1];
  row[0] = {from, to};
  for (int i = 0; i < MAX_PLY; ++i) {
    row[i + 1] = below[i];
    if (below[i].from == 0) break;
  }
}
