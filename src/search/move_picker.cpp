#include "search/move_picker.h"

#include <climits>
#include <cstdint>

#include "board/geometry.h"
#include "board/position.h"

namespace {

// The one ray step that can lead from -> to, or 0: rank, file or diagonal.
int ray_step(int from, int to) {
  int delta = to - from;
  int sign = delta > 0 ? 1 : -1;
  if (from / 10 == to / 10) return sign;
  if (delta % 10 == 0) return 10 * sign;
  if (delta % 9 == 0) return 9 * sign;
  if (delta % 11 == 0) return 11 * sign;
  return 0;
}

// A rook, bishop or queen (type) reaches to along a ray of its own over empty squares.
bool slides_to(int type, int from, int to) {
  int step = ray_step(from, to);
  bool straight = step == 1 || step == -1 || step == 10 || step == -10;
  bool diagonal = step == 9 || step == -9 || step == 11 || step == -11;
  if (!(type == QUEEN ? straight || diagonal : type == ROOK ? straight : diagonal)) return false;
  int sq = from + step;
  while (sq != to && pos.board[sq] == EMPTY) sq += step;
  return sq == to;
}

// A push, double step or capture that generation writes, other than en passant.
bool pawn_reaches(Side s, int from, int to) {
  int delta = (to - from) * s;
  if (delta == 9 || delta == 11) return capturable(pos.board[to], s);
  if (pos.board[to] != EMPTY) return false;
  if (delta == 10) return true;
  bool home = s == WHITE ? from <= 38 : from >= 81;
  return delta == 20 && home && pos.board[from + 10 * s] == EMPTY;
}

bool piece_reaches(Side s, int type, int from, int to) {
  if (type == PAWN) return pawn_reaches(s, from, to);
  if (pos.board[to] != EMPTY && !capturable(pos.board[to], s)) return false;
  if (type == KNIGHT) return (knight_jumps[from] & square_bit(to)) != 0;
  if (type == KING) return (king_neighbours[from] & square_bit(to)) != 0;
  return slides_to(type, from, to);
}

}  // namespace

bool mover_pawn_on_seventh() {
  return (pieces_of_type(pos.side_to_move, PAWN) & seventh_rank_bits(pos.side_to_move)) != 0;
}

namespace {

// The plain move or capture from -> to as generation writes it, scored score;
// false when generation writes no such move.
bool generated_plain_move(MovePair squares, int score, Move& m) {
  const Side s = pos.side_to_move;
  const int from = squares.from, to = squares.to;
  if (from < A1 || from > H8 || to < A1 || to > H8 || from == to) return false;
  const int type = s * pos.board[from];
  if (type < PAWN || type > KING || !piece_reaches(s, type, from, to)) return false;
  int captured = pos.board[to] == EMPTY ? 0 : s * -pos.board[to];
  m = {from, to, captured, 0, NO_CASTLE, 0, score};
  return true;
}

}  // namespace

bool generated_first_pick(const MoveOrdering& order, Move& m) {
  // Any hash move decides: scored above the principal-variation move, it is
  // the first pick wherever it is listed at all, castling or not.
  if (order.hash_move.from != 0) {
    if (!generated_plain_move(order.hash_move, ORDER_HASH, m)) return false;
  } else if (!generated_plain_move(order.pv_table[0][pos.search_ply], ORDER_PV, m)) {
    return false;
  }
  return !mover_pawn_on_seventh();
}

// Most lists left here are short, and generated roughly in order: an
// insertion sort, highest key first, beats the general sort. The key before
// the list is lent as a bound above every key, so the inner walk needs no
// other. The two used keys drop out on the way without a branch of their
// own: they take the in-order step without moving the top, so the next key is
// written over them and the list's last two slots are left over.
void sort_unused_moves(int first, int end) {
  int* const key = order_keys() + first;
  const int lent = key[-1];
  key[-1] = INT_MAX;
  int* top = key;  // one past the sorted keys
  for (const int* next = key; next != order_keys() + end; ++next) {
    const int k = *next;
    if (k < top[-1]) {
      *top = k;
      top += k > USED_KEY;
      continue;
    }
    int* j = top;
    for (; j[-1] < k; --j) *j = j[-1];
    *j = k;
    ++top;
  }
  key[-1] = lent;
}
