#include "search/move_ordering.h"

#include <cstdint>
#include <cstdlib>

#include "board/captures.h"
#include "board/geometry.h"
#include "board/move_writer.h"
#include "board/movegen.h"

namespace {

// A capture's score when it is none of the ply's remembered moves: the victim
// weighed against the attacker, a winning trade above an even one above the rest.
int exchange_order(int victim, int attacker) {
  int base = coarse_value[victim] > coarse_value[attacker]    ? 520000
             : coarse_value[victim] == coarse_value[attacker] ? 500000
                                                              : 400000;
  return 16 * piece_value[victim] - piece_value[attacker] + base;
}

// The ordering tables as the generators' scorer, for the ply being searched.
struct OrderingScorer {
  const MoveOrdering* order;

  int quiet(int from, int to) const {
    const int ply = pos.search_ply;
    if (same_squares(order->hash_move, from, to)) return ORDER_HASH;
    if (same_squares(order->pv_table[0][ply], from, to)) return ORDER_PV;
    if (same_squares(order->mate_killer[ply], from, to)) return ORDER_MATE_KILLER;
    if (same_squares(order->killer1[ply], from, to)) return ORDER_KILLER1;
    if (same_squares(order->killer2[ply], from, to)) return ORDER_KILLER2;
    return order->history[history_index(pos.board[from], from, to)];
  }

  int capture(int from, int to) const {
    const int ply = pos.search_ply;
    if (same_squares(order->hash_move, from, to)) return ORDER_HASH;
    if (same_squares(order->pv_table[0][ply], from, to)) return ORDER_PV;
    if (same_squares(order->mate_killer[ply], from, to)) return ORDER_MATE_KILLER;
    return exchange(std::abs(pos.board[to]), std::abs(pos.board[from]));
  }

  // The exchange order, written into the generator's ray and step walks, which
  // then call nothing (a call would cost every walk, though few take anything).
  [[gnu::always_inline]] static int exchange(int victim, int attacker) {
    return exchange_order(victim, attacker);
  }

  const int* quiet_row(int code, int from) const {
    return order->history + history_index(code, from, 0);
  }

  // The squares of the hash, principal-variation and killer moves, picked by
  // from or to, as bits (an unset move's square 0 reads as a1's bit).
  template <typename Square>
  std::uint64_t remembered_squares(Square square) const {
    const int ply = pos.search_ply;
    return square_bit(square(order->hash_move)) | square_bit(square(order->pv_table[0][ply])) |
           square_bit(square(order->mate_killer[ply])) | square_bit(square(order->killer1[ply])) |
           square_bit(square(order->killer2[ply]));
  }
  std::uint64_t remembered_origins() const {
    return remembered_squares([](MovePair m) { return m.from; });
  }
  std::uint64_t remembered_targets() const {
    return remembered_squares([](MovePair m) { return m.to; });
  }

  static int en_passant() { return ORDER_EN_PASSANT; }

  // A queen promotion above every other move, a knight's above the quiet
  // moves; a rook's or a bishop's as the plain move.
  static int promotion(int score, int piece) {
    return score + (piece == QUEEN ? 600000 : piece == KNIGHT ? 250000 : 0);
  }

  // In the capture list only the principal-variation move is remembered.
  MovePair first_capture() const { return order->pv_table[0][pos.search_ply]; }
  static int first_capture_score() { return ORDER_PV; }
  static int plain_capture(int victim, int attacker_value) {
    return 16 * coarse_value[victim] - attacker_value;
  }
  static int promotion_capture(int score) { return score + 15000; }
};

}  // namespace

void generate_moves(const MoveOrdering& order) { write_moves(OrderingScorer{&order}); }

void generate_captures(const MoveOrdering& order, int lowest_victim) {
  write_captures(OrderingScorer{&order}, lowest_victim);
}
