#include "board/perft.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

std::uint64_t perft(int depth) {
  if (depth == 0) return 1;
  generate_moves();
  int first = first_move[search_ply];
  int last = first_move[search_ply + 1];
  std::uint64_t leaves = 0;
  for (int i = first; i < last; ++i) {
    make_move(i);
    if (king_safe_after_move()) leaves += perft(depth - 1);
    unmake_move();
  }
  return leaves;
}
