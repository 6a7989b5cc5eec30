// Geometry of the 10 x 12 mailbox shared by the generators, the attack tests,
// the exchange and the evaluation: piece steps, files and ranks, distances.
#pragma once

#include <array>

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

// The first occupied cell along a ray from square (not counting square itself);
// the border stops every ray.
inline int first_occupied(int square, int step) {
  do square += step;
  while (board[square] == EMPTY);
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
