// Pseudo-legal move generation (the generator itself is in board/move_writer.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/position.h"

// The pieces' values on the coarse scale of exchanges and capture order.
extern const int coarse_value[7];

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

// The ply's list of the side to move's pseudo-legal moves, every score 0, for
// callers that do not read the scores: the search scores its own lists.
void generate_moves();
