// Captures and queen promotions of the side to move, for the quiescence search.
#include "board/captures.h"

#include <array>
#include <bit>
#include <cstdint>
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
// after every move written. The attacker's value is read once for all its
// captures.
inline void add_plain_capture(MovePair pv, int from, int to, int attacker_value) {
  int victim = std::abs(board[to]);
  int score = same_squares(pv, from, to) ? ORDER_PV : 16 * coarse_value[victim] - attacker_value;
  append(from, to, victim, 0, score);
}

inline void add_target(MovePair pv, int from, int to, Side s, int attacker_value) {
  if (capturable(board[to], s)) add_plain_capture(pv, from, to, attacker_value);
}

// What the generator reads of the board besides the mailbox: the men it may
// take (the enemy king is never one) and every man, which stops the rays.
struct Targets {
  std::uint64_t takeable;
  std::uint64_t occupied;
};

// A ray without a man to take is not walked; otherwise its first man decides.
inline void add_ray_capture(MovePair pv, int from, int ray, Side s, int attacker_value,
                            const Targets& t) {
  if ((ray_bits[ray][from] & t.takeable) == 0) return;
  add_target(pv, from, first_man_on_ray(from, ray, t.occupied), s, attacker_value);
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
      add_plain_capture(pv, sq, to, coarse_value[PAWN]);
  }
}

// The knight's steps in capture order climb the board, so its targets come
// lowest bit first.
inline void knight_captures(MovePair pv, int sq, const Targets& t) {
  const int value = coarse_value[KNIGHT];
  for (std::uint64_t hits = knight_jumps[sq] & t.takeable; hits != 0; hits &= hits - 1)
    add_plain_capture(pv, sq, square_of_bit(std::countr_zero(hits)), value);
}

// For each piece code (indexed by code + 6) and square, the squares where a
// man of that code could take something from there. A pawn about to promote
// may also push without taking, so for it every square counts: the enemy
// king always stands on one of them.
constexpr std::array<SquareBits, 13> make_capture_reach() {
  std::array<SquareBits, 13> reach{};
  for (int sq = A1; sq <= H8; ++sq) {
    if (!on_board(sq)) continue;
    for (Side s : BOTH_SIDES) {
      std::uint64_t pawn = 0;
      for (int to : {sq + 11 * s, sq + 9 * s})
        if (on_board(to)) pawn |= std::uint64_t{1} << bit_of_square[to];
      bool promotes = s == WHITE ? sq >= A7 : sq <= H2;
      const std::uint64_t of_kind[7] = {0,
                                        promotes ? ~std::uint64_t{0} : pawn,
                                        knight_jumps[sq],
                                        diagonal_lines[sq],
                                        straight_lines[sq],
                                        diagonal_lines[sq] | straight_lines[sq],
                                        king_neighbours[sq]};
      for (int kind = PAWN; kind <= KING; ++kind) reach[6 + s * kind][sq] = of_kind[kind];
    }
  }
  return reach;
}

constexpr std::array<SquareBits, 13> capture_reach = make_capture_reach();

inline void captures_from(const MoveOrdering& order, MovePair pv, int sq, Side s,
                          const Targets& t) {
  switch (s * board[sq]) {
    case PAWN:
      pawn_captures(order, pv, sq, s);
      break;
    case KNIGHT:
      knight_captures(pv, sq, t);
      break;
    case BISHOP:
      for (int ray : CAPTURE_BISHOP_RAYS) add_ray_capture(pv, sq, ray, s, coarse_value[BISHOP], t);
      break;
    case ROOK:
      for (int ray : CAPTURE_ROOK_RAYS) add_ray_capture(pv, sq, ray, s, coarse_value[ROOK], t);
      break;
    case QUEEN:
      for (int ray : CAPTURE_KING_RAYS) add_ray_capture(pv, sq, ray, s, coarse_value[QUEEN], t);
      break;
    case KING:
      for (int step : CAPTURE_KING_STEPS) add_target(pv, sq, sq + step, s, coarse_value[KING]);
      break;
  }
}

}  // namespace

void generate_captures(const MoveOrdering& order) {
  move_count = first_move[search_ply];
  Side s = side_to_move;
  const MovePair pv = order.pv_table[0][search_ply];
  const Targets t = {men_of[-s] & ~square_bit(king_square[-s]), men_of[WHITE] | men_of[BLACK]};
  // A man with no enemy man on any of its lines is passed over whole.
  const std::uint64_t enemies = men_of[-s];
  for_each_own_piece(s, [&order, pv, s, &t, enemies](int sq) {
    if ((capture_reach[board[sq] + 6][sq] & enemies) != 0) captures_from(order, pv, sq, s, t);
  });
  first_move[search_ply + 1] = move_count;
}
