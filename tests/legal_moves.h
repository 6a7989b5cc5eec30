// The legal moves of the current ply, for tests that walk random games.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

// Indices in move_stack of the generated moves that leave the king safe.
inline std::vector<int> legal_move_indices() {
  generate_moves();
  std::vector<int> legal;
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    make_move(i);
    if (king_safe_after_move()) legal.push_back(i);
    unmake_move();
  }
  return legal;
}

// A random legal line of at most `plies` moves from the current position:
// visit() looks at each position before its move is drawn, and the line is
// taken back at the end. A fatal failure in visit() ends the line there.
template <typename Visit>
void walk_random_line(std::mt19937& random, int plies, Visit visit) {
  int played = 0;
  for (; played < plies; ++played) {
    visit();
    if (::testing::Test::HasFatalFailure()) break;
    std::vector<int> legal = legal_move_indices();
    if (legal.empty()) break;
    make_move(legal[random() % legal.size()]);
  }
  for (; played > 0; --played) unmake_move();
}
