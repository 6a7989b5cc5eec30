// The legal moves of the current ply, for tests that walk random games.
#pragma once

#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

// Indices in move_stack of the generated moves that leave the king safe.
inline std::vector<int> legal_move_indices() {
  generate_moves();
  std::vector<int> legal;
  for (int i = first_move[search_ply]; i < first_move[search_ply + 1]; ++i) {
    make_move(i);
    if (king_safe_after_move()) legal.push_back(i);
    unmake_move();
  }
  return legal;
}
