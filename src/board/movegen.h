// Pseudo-legal move generation with the ordering scores that drive the search.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/position.h"

constexpr int ORDER_HASH = 900000;
constexpr int ORDER_PV = 800000;
constexpr int ORDER_MATE_KILLER = 700000;
constexpr int ORDER_KILLER1 = 300000;
constexpr int ORDER_KILLER2 = 200000;
constexpr int ORDER_EN_PASSANT = 90000;

extern const int coarse_value[7];

constexpr int HISTORY_SIZE = 13 * 100 * 100;
inline int history_index(int code, int from, int to) { return (code + 6) * 10000 + from * 100 + to; }

// What the search has learnt about good moves: the generators read it to score
// the moves they write, the search owns and writes it.
struct MoveOrdering {
  MovePair hash_move;
  MovePair pv_table[MAX_PLY][MAX_PLY + 1];
  MovePair mate_killer[MAX_PLY];
  MovePair killer1[MAX_PLY];
  MovePair killer2[MAX_PLY];
  int history[HISTORY_SIZE];
};

// Ordering scores of a move from -> to in the current position, shared with the
// capture generator.
int quiet_score(const MoveOrdering& order, int from, int to);
int capture_score(const MoveOrdering& order, int from, int to);
// A capture's score when it is none of the ply's remembered moves: the victim
// weighed against the attacker.
int exchange_order(int from, int to);

inline bool same_squares(const MovePair& m, int from, int to) { return m.from == from && m.to == to; }

// A piece of side s that a move may take: anything of the other colour but its king.
inline bool capturable(int code, Side s) { return static_cast<unsigned>(-s * code - 1) < 5u; }

// The squares of the bits, from the lowest and, by count of leading zeros, from
// the highest: the walks below look them up instead of working them out.
constexpr std::array<std::uint8_t, 64> make_squares_of_bits(bool from_top) {
  std::array<std::uint8_t, 64> squares{};
  for (int i = 0; i < 64; ++i)
    squares[i] = static_cast<std::uint8_t>(square_of_bit(from_top ? 63 - i : i));
  return squares;
}
inline constexpr std::array<std::uint8_t, 64> square_of_low_bit = make_squares_of_bits(false);
inline constexpr std::array<std::uint8_t, 64> square_of_high_bit = make_squares_of_bits(true);

// Visits the squares of side s's pieces among the given ones, White from a1
// upward and Black from h8 downward, rank by rank: the lowest or the highest
// of the bits first.
template <typename Visit>
inline void for_each_own_piece(Side s, std::uint64_t pieces, Visit visit) {
  if (s == WHITE) {
    for (; pieces != 0; pieces &= pieces - 1) visit(square_of_low_bit[std::countr_zero(pieces)]);
  } else {
    constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;
    while (pieces != 0) {
      int zeros = std::countl_zero(pieces);
      pieces ^= TOP_BIT >> zeros;
      visit(square_of_high_bit[zeros]);
    }
  }
}

// The same walk over all of side s's pieces.
template <typename Visit>
inline void for_each_own_piece(Side s, Visit visit) {
  for_each_own_piece(s, pos.pieces_of[s], visit);
}

void generate_moves(const MoveOrdering& order);
// The same moves in the same order, for callers that do not read the scores.
void generate_moves();
