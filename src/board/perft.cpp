#include "board/perft.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

namespace {

// The legal moves of the list at this ply. Most are told legal without being
// made: only king moves, en passant and the replies to a check are played; of
// the other pieces only those on a line from the king with an enemy piece on it
// need their line read.
std::uint64_t legal_move_count(int in_check) {
  std::uint64_t count = 0;
  const int king = pos.king_square[pos.side_to_move];
  const std::uint64_t exposed = in_check ? 0 : exposed_king_lines(pos.side_to_move);
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    const Move& m = pos.move_stack[i];
    if (!in_check && m.from != king && m.ep_victim == 0) {
      count += (exposed & square_bit(m.from)) == 0 || piece_move_keeps_king_safe(m);
      continue;
    }
    make_move(i);
    count += king_safe_after_move();
    unmake_move();
  }
  return count;
}

}  // namespace

// Legality of each move is read from the lines through its squares, as the
// search reads it: one full attack scan per node tells whether the mover is in check.
std::uint64_t perft(int depth) {
  if (depth == 0) return 1;
  int in_check = square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move);
  generate_moves();
  if (depth == 1) return legal_move_count(in_check);
  int first = pos.first_move[pos.search_ply];
  int last = pos.first_move[pos.search_ply + 1];
  std::uint64_t leaves = 0;
  for (int i = first; i < last; ++i) {
    make_move(i);
    if (king_safe_after(pos.move_stack[i], in_check)) leaves += perft(depth - 1);
    unmake_move();
  }
  return leaves;
}
