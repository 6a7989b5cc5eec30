// How far a piece reaches for its mobility. A knight: its empty targets, and the
// centre weight of all eight targets. A bishop, rook or queen: the empty squares
// before the first occupied one on each ray, and their centre weight. Tables
// over the men bits find each ray's first man at once instead of walking the
// mailbox square by square.
#pragma once

#include <cstdint>

#include "board/geometry.h"
#include "board/position.h"
#include "eval/evaluate.h"

struct Reach {
  int count;
  int centre;
};

namespace reach_detail {

// A ray of QUEEN_STEPS from a square, as men bits: the squares it runs over to
// the edge, and where it stops when no man stands on it: its last square, or the
// square itself when the ray leaves the board at once.
struct Ray {
  std::uint64_t squares;
  std::uint64_t stop;
};
struct RayTable {
  Ray of[8][64];  // [QUEEN_STEPS index][bit of the square]
};

constexpr bool on_board(int sq) { return sq >= A1 && sq <= H8 && sq % 10 >= 1 && sq % 10 <= 8; }

constexpr RayTable make_rays() {
  RayTable t{};
  for (int bit = 0; bit < 64; ++bit) {
    const int from = square_of_bit(bit);
    for (int d = 0; d < 8; ++d) {
      Ray& ray = t.of[d][bit];
      ray.stop = std::uint64_t{1} << bit;
      for (int sq = from + QUEEN_STEPS[d]; on_board(sq); sq += QUEEN_STEPS[d]) {
        ray.stop = std::uint64_t{1} << make_bit_of_square()[sq];
        ray.squares |= ray.stop;
      }
    }
  }
  return t;
}

// The squares strictly between two squares of one line: their count in the low
// byte and their centre weight in the next, so that several add up in one word.
// A square and itself hold 0xffff, for a ray that leaves the board at once: with
// the 1 that slider_reach adds for a ray no man blocks, it carries out above the
// centre byte, where nothing is read.
struct BetweenTable {
  std::uint16_t of[64][64];
};

constexpr BetweenTable make_between() {
  BetweenTable t{};
  for (int bit = 0; bit < 64; ++bit) {
    const int from = square_of_bit(bit);
    t.of[bit][bit] = 0xffff;
    for (int step : QUEEN_STEPS) {
      int packed = 0;
      for (int sq = from + step; on_board(sq); sq += step) {
        t.of[bit][make_bit_of_square()[sq]] = static_cast<std::uint16_t>(packed);
        packed += 1 + (CENTRE_WEIGHT[sq] << 8);
      }
    }
  }
  return t;
}

// The knight's targets on the board as men bits, and the centre weight of all
// eight targets (those off the board weigh nothing), by the bit of its square.
struct KnightTable {
  std::uint64_t targets[64];
  int centre[64];
};

constexpr KnightTable make_knight_table() {
  KnightTable t{};
  for (int bit = 0; bit < 64; ++bit) {
    const int from = square_of_bit(bit);
    for (int step : CAPTURE_KNIGHT_STEPS) {
      if (!on_board(from + step)) continue;
      t.targets[bit] |= std::uint64_t{1} << make_bit_of_square()[from + step];
      t.centre[bit] += CENTRE_WEIGHT[from + step];
    }
  }
  return t;
}

// Set bits, without relying on a popcount instruction.
constexpr int bit_count(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

inline constexpr KnightTable KNIGHTS = make_knight_table();
inline constexpr RayTable RAYS = make_rays();
inline constexpr BetweenTable BETWEEN = make_between();

// The rays QUEEN_STEPS[FIRST] .. QUEEN_STEPS[FIRST + COUNT - 1] from sq. A ray
// ends at its first man, or at its stop square, which adds itself when no man
// stands on the ray; the centre weight of an edge square is 0.
template <int FIRST, int COUNT>
Reach slider_reach(int sq) {
  const std::uint64_t occupied = men_of[WHITE] | men_of[BLACK];
  const int from = bit_of_square[sq];
  const std::uint16_t* between = BETWEEN.of[from];
  const Ray* rays = &RAYS.of[FIRST][from];
  unsigned packed = 0;
  for (int d = 0; d < COUNT; ++d) {
    const Ray& ray = rays[d * 64];
    const std::uint64_t men = ray.squares & occupied;
    const std::uint64_t ends = men | ray.stop;
    // ends is never empty, which the builtins may take for granted.
    const int to = QUEEN_STEPS[FIRST + d] > 0 ? __builtin_ctzll(ends) : 63 ^ __builtin_clzll(ends);
    packed += between[to] + (men == 0);
  }
  return {static_cast<int>(packed & 0xff), static_cast<int>((packed >> 8) & 0xff)};
}

}  // namespace reach_detail

inline Reach knight_reach(int sq) {
  using namespace reach_detail;
  const int from = bit_of_square[sq];
  const std::uint64_t empty = ~(men_of[WHITE] | men_of[BLACK]);
  return {bit_count(KNIGHTS.targets[from] & empty), KNIGHTS.centre[from]};
}

// QUEEN_STEPS begins with the bishop's four steps and ends with the rook's.
inline Reach bishop_reach(int sq) { return reach_detail::slider_reach<0, 4>(sq); }
inline Reach rook_reach(int sq) { return reach_detail::slider_reach<4, 4>(sq); }
inline Reach queen_reach(int sq) { return reach_detail::slider_reach<0, 8>(sq); }
