#include "board/perft.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

// Legality of each move is read from the lines through its squares, as the
// search reads it: one full attack scan per node tells whether the mover is in check.
std::uint64_t perft(int depth) {
  if (depth == 0) return 1;
  int in_check = square_attacked(king_square[side_to_move], -side_to_move);
  generate_moves();
  int first = first_move[search_ply];
  int last = first_move[search_ply + 1];
  std::uint64_t leaves = 0;
  for (int i = first; i < last; ++i) {
    make_move(i);
    if (king_safe_after(move_stack[i], in_check)) leaves += depth == 1 ? 1 : perft(depth - 1);
    unmake_move();
  }
  return leaves;
}
