// Geometry of the 10 x 12 mailbox shared by the generators, the attack tests,
// the exchange and the evaluation: piece steps, files and ranks, distances.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "board/position.h"

// Steps in the order generate_moves tries them. The order is load-bearing: it
// is the order of the move list, so it breaks the ties of equal ordering scores
// and with them decides the search's node counts.
inline constexpr int KNIGHT_STEPS[8] = {8, -8, 12, -12, 19, -19, 21, -21};
inline constexpr int BISHOP_STEPS[4] = {9, -9, 11, -11};
inline constexpr int ROOK_STEPS[4] = {1, -1, 10, -10};
inline constexpr int QUEEN_STEPS[8] = {9, -9, 11, -11, 1, -1, 10, -10};
inline constexpr int KING_STEPS[8] = {1, -1, 9, -9, 10, -10, 11, -11};

// The capture generator and the static exchange walk in an order of their own:
// it is the order of the quiescence list, and it decides which of two equal
// attackers the exchange takes first. Both are load-bearing, so these differ
// from the steps above and must stay as they are. Queens take the king's steps.
// Where only the set of squares counts (attack tests, mobility) either serves.
inline constexpr int CAPTURE_KNIGHT_STEPS[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
inline constexpr int CAPTURE_BISHOP_STEPS[4] = {9, -9, -11, 11};
inline constexpr int CAPTURE_ROOK_STEPS[4] = {1, -1, -10, 10};
inline constexpr int CAPTURE_KING_STEPS[8] = {1, -1, 9, -9, -10, 10, -11, 11};

// Calls visit with each entry of a table of steps or rays, in order, as a
// constant: the loop unrolled, so that each step folds into the addressing of
// the squares it reaches instead of being read from the table.
template <const auto& STEPS, typename Visit, std::size_t... I>
[[gnu::always_inline]] inline void visit_steps(Visit& visit, std::index_sequence<I...>) {
  (visit(std::integral_constant<int, STEPS[I]>{}), ...);
}

template <const auto& STEPS, typename Visit>
[[gnu::always_inline]] inline void for_each_step(Visit visit) {
  visit_steps<STEPS>(visit, std::make_index_sequence<std::size(STEPS)>{});
}

// Whether test holds for any entry of the table, each passed as a constant and
// tried in order until one does.
template <const auto& STEPS, typename Test, std::size_t... I>
[[gnu::always_inline]] inline bool test_steps(Test& test, std::index_sequence<I...>) {
  return (test(std::integral_constant<int, STEPS[I]>{}) || ...);
}

template <const auto& STEPS, typename Test>
[[gnu::always_inline]] inline bool any_step(Test test) {
  return test_steps<STEPS>(test, std::make_index_sequence<std::size(STEPS)>{});
}

// The first occupied cell along a ray from square (not counting square itself);
// the border stops every ray.
inline int first_occupied(int square, int step) {
  do square += step;
  while (pos.board[square] == EMPTY);
  return square;
}

// A constant table by square, 0 off the board. It spans the whole mailbox,
// because a knight's targets from the edge squares land on border cells up to 119.
struct SquareTable {
  int at[120];
  constexpr int operator[](int sq) const { return at[sq]; }
};

// Builds a square table from 64 values written as the board looks: rank 8 first,
// files a..h within a rank.
constexpr SquareTable board_table(const int (&rank8_first)[64]) {
  SquareTable t{};
  for (int i = 0; i < 64; i++) t.at[(9 - i / 8) * 10 + 1 + i % 8] = rank8_first[i];
  return t;
}

// The square with the same file on the rank seen from the other side.
constexpr int mirror_square(int sq) { return (11 - sq / 10) * 10 + sq % 10; }

// The table as the other colour reads it: every square takes its mirror's value.
constexpr SquareTable mirrored(const SquareTable& t) {
  SquareTable m{};
  for (int sq = 21; sq <= 98; sq++) m.at[sq] = t.at[mirror_square(sq)];
  return m;
}

enum class SquareFact { FILE, RANK, COLOUR };

constexpr SquareTable square_fact_table(SquareFact fact) {
  SquareTable t{};
  for (int sq = 21; sq < 100; sq++) {
    int file = sq % 10, rank = sq / 10 - 1;
    if (file == 0) continue;
    int dark = file <= 8 && (file + rank) % 2 == 0;
    t.at[sq] = fact == SquareFact::FILE ? file : fact == SquareFact::RANK ? rank : dark;
  }
  return t;
}

// File 1..8 (9 on the right border column), rank 1..8, and the square colour:
// 1 dark, 0 light (a1 is dark), 0 off the board.
inline constexpr SquareTable file_of = square_fact_table(SquareFact::FILE);
inline constexpr SquareTable rank_of = square_fact_table(SquareFact::RANK);
inline constexpr SquareTable square_colour = square_fact_table(SquareFact::COLOUR);

// The rank as the side sees it: its own first rank is 1.
inline int relative_rank(int sq, Side side) {
  return side == WHITE ? rank_of[sq] : 9 - rank_of[sq];
}

// Where a pawn of the side on sq's file promotes.
inline int promotion_square(int sq, Side side) { return (side == WHITE ? 90 : 20) + file_of[sq]; }

// King steps between two board squares; 0 where either is off the board.
constexpr std::array<std::array<int, 100>, 100> make_square_distance() {
  std::array<std::array<int, 100>, 100> d{};
  for (int a = 21; a <= 98; ++a)
    for (int b = 21; b <= 98; ++b) {
      int files = a % 10 > b % 10 ? a % 10 - b % 10 : b % 10 - a % 10;
      int rows = a / 10 > b / 10 ? a / 10 - b / 10 : b / 10 - a / 10;
      d[a][b] = files > rows ? files : rows;
    }
  return d;
}
inline constexpr std::array<std::array<int, 100>, 100> square_distance = make_square_distance();

// Rays and neighbourhoods as bits of the pieces masks (see pieces_of), so that a test
// can ask which pieces stand on a line at once instead of walking it. Each table
// is indexed by mailbox square; cells off the board hold no bits. The 128
// cells (more than the 120 of the mailbox) make each row of a table of these
// start at a power of two, which the tests on a ray read with a shift.
using SquareBits = std::array<std::uint64_t, 128>;

// The ray slots: the four steps that climb the board (the nearest piece on such a
// ray is its lowest bit), the four that descend (its highest bit), and a last
// slot for "no line" whose rays are empty. Slots alternate rook and bishop lines.
inline constexpr int RAY_STEPS[9] = {1, 9, 10, 11, -1, -9, -10, -11, 0};
constexpr int NO_RAY = 8;
// The eight slots that are lines.
inline constexpr int RAY_SLOTS[8] = {0, 1, 2, 3, 4, 5, 6, 7};

constexpr bool on_board(int sq) { return sq >= A1 && sq <= H8 && sq % 10 >= 1 && sq % 10 <= 8; }

// Squares reached from each square by one of the steps, or by repeating it
// until the edge when slide is set.
template <int N>
constexpr SquareBits make_step_bits(const int (&steps)[N], bool slide) {
  SquareBits bits{};
  for (int sq = A1; sq <= H8; ++sq) {
    if (!on_board(sq)) continue;
    for (int step : steps)
      for (int to = sq + step; on_board(to); to += step) {
        bits[sq] |= std::uint64_t{1} << bit_of_square[to];
        if (!slide) break;
      }
  }
  return bits;
}

constexpr std::array<SquareBits, 9> make_rays() {
  std::array<SquareBits, 9> rays{};
  for (int slot = 0; slot < NO_RAY; ++slot) rays[slot] = make_step_bits({RAY_STEPS[slot]}, true);
  return rays;
}

// The a-file as pieces bits; the other files are it shifted by their index.
inline constexpr std::uint64_t FILE_A_BITS = 0x0101010101010101;

// The rank from which a pawn of side s promotes in one step (its seventh), as pieces bits.
constexpr std::uint64_t seventh_rank_bits(Side s) {
  return s == WHITE ? std::uint64_t{0xff} << 48 : std::uint64_t{0xff} << 8;
}

// The squares from which a pawn of side s takes on one of the given squares:
// their bits moved back by a pawn's capture steps, leaving out the edge file
// each step would wrap from.
template <Side s>
constexpr std::uint64_t pawn_capture_origins(std::uint64_t targets) {
  constexpr std::uint64_t FILE_H_BITS = FILE_A_BITS << 7;
  if (s == WHITE) return ((targets >> 7) & ~FILE_A_BITS) | ((targets >> 9) & ~FILE_H_BITS);
  return ((targets << 7) & ~FILE_H_BITS) | ((targets << 9) & ~FILE_A_BITS);
}

// The squares just behind the given ones as side s's pawns push.
template <Side s>
constexpr std::uint64_t pawn_push_origins(std::uint64_t targets) {
  return s == WHITE ? targets >> 8 : targets << 8;
}

inline constexpr std::array<SquareBits, 9> ray_bits = make_rays();

// The same eight rays kept by square, those of one square in one cache line:
// the capture generator and the exchange read several rays of one square in
// a row, which the table above spreads over as many lines. The table above
// stays for the attack tests, which read one ray at a time, NO_RAY's empty
// one among them.
struct alignas(64) SquareRays {
  std::uint64_t of_ray[NO_RAY];
};
constexpr std::array<SquareRays, 128> make_rays_by_square() {
  std::array<SquareRays, 128> by_square{};
  for (int sq = 0; sq < 128; ++sq)
    for (int slot = 0; slot < NO_RAY; ++slot) by_square[sq].of_ray[slot] = ray_bits[slot][sq];
  return by_square;
}
inline constexpr std::array<SquareRays, 128> rays_by_square = make_rays_by_square();

// The rays of one square, indexed by slot. The row's address takes a shift,
// which the compiler would otherwise work out again before every ray it
// reads; the empty asm makes the address a value it must hold (bench wall
// time 1.4 % lower with it, two runs of 21 alternating pairs).
inline const std::uint64_t* rays_from(int square) {
  const std::uint64_t* rays = rays_by_square[square].of_ray;
  asm("" : "+r"(rays));
  return rays;
}

inline constexpr SquareBits knight_jumps = make_step_bits(KNIGHT_STEPS, false);
inline constexpr SquareBits king_neighbours = make_step_bits(KING_STEPS, false);
// The two squares a pawn of each side takes on from each square.
inline constexpr PerSide<SquareBits> pawn_takes = {
    {make_step_bits({9, 11}, false), make_step_bits({-9, -11}, false)}};
inline constexpr SquareBits diagonal_lines = make_step_bits(BISHOP_STEPS, true);
inline constexpr SquareBits straight_lines = make_step_bits(ROOK_STEPS, true);

// The ray slot of a step, indexed by step + 11; steps that are no slider's give NO_RAY.
constexpr std::array<std::uint8_t, 23> make_ray_of_step() {
  std::array<std::uint8_t, 23> slots{};
  for (auto& slot : slots) slot = NO_RAY;
  for (int slot = 0; slot < NO_RAY; ++slot)
    slots[RAY_STEPS[slot] + 11] = static_cast<std::uint8_t>(slot);
  return slots;
}
inline constexpr std::array<std::uint8_t, 23> ray_of_step = make_ray_of_step();

// The capture steps of the sliders as ray slots, in the same order; queens
// take the king's.
template <int N>
constexpr std::array<int, N> rays_of(const int (&steps)[N]) {
  std::array<int, N> rays{};
  for (int i = 0; i < N; ++i) rays[i] = ray_of_step[steps[i] + 11];
  return rays;
}

inline constexpr std::array<int, 4> CAPTURE_BISHOP_RAYS = rays_of(CAPTURE_BISHOP_STEPS);
inline constexpr std::array<int, 4> CAPTURE_ROOK_RAYS = rays_of(CAPTURE_ROOK_STEPS);
inline constexpr std::array<int, 8> CAPTURE_KING_RAYS = rays_of(CAPTURE_KING_STEPS);

// The bit of the piece nearest the ray's square among the ray's pieces (on_ray not
// 0): rays 0 to 3 run towards higher bits, the others towards lower ones.
inline int nearest_bit_on_ray(int ray, std::uint64_t on_ray) {
  return ray < 4 ? std::countr_zero(on_ray) : 63 - std::countl_zero(on_ray);
}

// The squares of a ray's line (line, from the ray's square outwards) up to and
// including the nearest of the pieces on it (on_ray, not 0).
inline std::uint64_t line_up_to_nearest(int ray, std::uint64_t line, std::uint64_t on_ray) {
  const std::uint64_t nearest = std::uint64_t{1} << nearest_bit_on_ray(ray, on_ray);
  return line & (ray < 4 ? nearest | (nearest - 1) : ~(nearest - 1));
}

// The nearest of the given pieces along a ray from square (not counting square
// itself), or 0, a border cell, when there is none: first_occupied read from
// the pieces' bits, for pieces that stand where the board says. The ray comes as
// its slot.
inline int first_piece_on_ray(int square, int ray, std::uint64_t pieces) {
  std::uint64_t on_ray = ray_bits[ray][square] & pieces;
  if (on_ray == 0) return 0;
  return square_of_bit(nearest_bit_on_ray(ray, on_ray));
}
