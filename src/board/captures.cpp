// Captures and queen promotions of the side to move, for the quiescence search.
#include "board/captures.h"

#include <cstdlib>
#include <initializer_list>

#include "board/geometry.h"
#include "board/movegen.h"
#include "board/position.h"

namespace {

inline void append(int from, int to, int captured, int promotion, int score) {
  move_stack[move_count++] = {from, to, captured, promotion, NO_CASTLE, 0, score};
}

// Most valuable victim first, cheapest attacker first, on the coarse scale;
// only this ply's principal-variation move pv scores above them. It comes as a
// value: read through the ordering tables, the compiler would fetch it again
// after every move written.
inline void add_plain_capture(MovePair pv, int from, int to) {
  int victim = std::abs(board[to]);
  int score = same_squares(pv, from, to)
                  ? ORDER_PV
                  : 16 * coarse_value[victim] - coarse_value[std::abs(board[from])];
  append(from, to, victim, 0, score);
}

inline void add_target(MovePair pv, int from, int to, Side s) {
  if (capturable(board[to], s)) add_plain_capture(pv, from, to);
}

inline void add_ray_capture(MovePair pv, int from, int step, Side s) {
  add_target(pv, from, first_occupied(from, step), s);
}

inline void pawn_captures(const MoveOrdering& order, MovePair pv, int sq, Side s) {
  bool promotes = s == WHITE ? sq >= 81 : sq <= 38;
  int ahead = sq + 10 * s;
  if (promotes && board[ahead] == EMPTY)
    append(sq, ahead, 0, QUEEN, quiet_score(order, sq, ahead) + 600000);
  for (int to : {sq + 11 * s, sq + 9 * s}) {
    if (!capturable(board[to], s)) continue;
    if (promotes)
      append(sq, to, std::abs(board[to]), QUEEN, capture_score(order, sq, to) + 15000);
    else
      add_plain_capture(pv, sq, to);
  }
}

inline void captures_from(const MoveOrdering& order, MovePair pv, int sq, Side s) {
  switch (s * board[sq]) {
    case PAWN:
      pawn_captures(order, pv, sq, s);
      break;
    case KNIGHT:
      for (int step : CAPTURE_KNIGHT_STEPS) add_target(pv, sq, sq + step, s);
      break;
    case BISHOP:
      for (int step : CAPTURE_BISHOP_STEPS) add_ray_capture(pv, sq, step, s);
      break;
    case ROOK:
      for (int step : CAPTURE_ROOK_STEPS) add_ray_capture(pv, sq, step, s);
      break;
    case QUEEN:
      for (int step : CAPTURE_KING_STEPS) add_ray_capture(pv, sq, step, s);
      break;
    case KING:
      for (int step : CAPTURE_KING_STEPS) add_target(pv, sq, sq + step, s);
      break;
  }
}

}  // namespace

void generate_captures(const MoveOrdering& order) {
  move_count = first_move[search_ply];
  Side s = side_to_move;
  const MovePair pv = order.pv_table[0][search_ply];
  for_each_own_piece(s, [&order, pv, s](int sq) { captures_from(order, pv, sq, s); });
  first_move[search_ply + 1] = move_count;
}
