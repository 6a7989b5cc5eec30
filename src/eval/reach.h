// How far a piece reaches for its mobility. A knight: its empty targets, and the
// centre weight of all eight targets. A bishop, rook or queen: the empty squares
// before the first occupied one on each ray, and their centre weight. Tables
// over the pieces bits give a slider's reach along a whole line (a rank, a file or
// a diagonal) at once instead of walking the mailbox square by square.
#pragma once

#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/position.h"
#include "eval/evaluate.h"

struct Reach {
  int count;
  int centre;
};

namespace reach_detail {

// A line of the board is read as a byte: its squares in file order (in rank
// order along a file), a bit set for each occupied one. What a slider reaches
// along the line then follows from its place on the line and that byte alone:
// the squares reached both ways, up to the first occupied square or the end,
// as a byte again.
struct LineReachTable {
  std::uint8_t of[8][256];  // [place][occupied byte]
};

constexpr LineReachTable make_line_reach() {
  LineReachTable t{};
  for (int place = 0; place < 8; ++place) {
    for (int occupied = 0; occupied < 256; ++occupied) {
      int reached = 0;
      for (int i = place + 1; i < 8 && (occupied >> i & 1) == 0; ++i) reached |= 1 << i;
      for (int i = place - 1; i >= 0 && (occupied >> i & 1) == 0; --i) reached |= 1 << i;
      t.of[place][occupied] = static_cast<std::uint8_t>(reached);
    }
  }
  return t;
}

// The lines, numbered for their centre weights: the eight ranks, the eight
// files, the fifteen diagonals that rise to the right (numbered by rank minus
// file, shifted by 7) and the fifteen that fall to the right (rank plus file).
constexpr int RANK_LINES = 0;
constexpr int FILE_LINES = 8;
constexpr int RISING_LINES = 16;
constexpr int FALLING_LINES = 31;
constexpr int LINE_COUNT = 46;

constexpr int bit_at(int file, int rank) { return rank * 8 + file; }

// The bit of the line's square at the place, or -1 where the line has no square.
constexpr int line_square_bit(int line, int place) {
  if (line < FILE_LINES) return bit_at(place, line - RANK_LINES);
  if (line < RISING_LINES) return bit_at(line - FILE_LINES, place);
  const int rank = line < FALLING_LINES ? line - RISING_LINES - 7 + place : line - FALLING_LINES - place;
  return rank >= 0 && rank < 8 ? bit_at(place, rank) : -1;
}

// The centre weights of a line's places, 0 where the line has no square.
struct LineWeights {
  int at[8];
};

constexpr LineWeights line_weights(int line) {
  LineWeights w{};
  for (int place = 0; place < 8; ++place) {
    const int bit = line_square_bit(line, place);
    w.at[place] = bit < 0 ? 0 : CENTRE_WEIGHT[square_of_bit(bit)];
  }
  return w;
}

constexpr bool same_weights(const LineWeights& a, const LineWeights& b) {
  for (int place = 0; place < 8; ++place)
    if (a.at[place] != b.at[place]) return false;
  return true;
}

// The lines fall into a few patterns of centre weights, and what a reached
// byte is worth depends on its line's pattern alone: the value table needs a
// row per pattern, not per line, which keeps it small enough to stay in the
// first-level cache beside the search's data. The eight ranks take the first
// eight rows, so that a rank is its own row, and each file the row of the rank
// of its number; a diagonal takes the first row of its weights, or a new one.
struct LinePatterns {
  int count;
  int of_line[LINE_COUNT];
  LineWeights weights[LINE_COUNT];
};

constexpr LinePatterns make_line_patterns() {
  LinePatterns p{};
  for (int rank = 0; rank < 8; ++rank) {
    p.weights[p.count] = line_weights(RANK_LINES + rank);
    p.of_line[RANK_LINES + rank] = p.count++;
  }
  for (int file = 0; file < 8; ++file) p.of_line[FILE_LINES + file] = file;
  for (int line = RISING_LINES; line < LINE_COUNT; ++line) {
    const LineWeights w = line_weights(line);
    int pattern = 0;
    while (pattern < p.count && !same_weights(p.weights[pattern], w)) ++pattern;
    if (pattern == p.count) p.weights[p.count++] = w;
    p.of_line[line] = pattern;
  }
  return p;
}

inline constexpr LinePatterns LINE_PATTERNS = make_line_patterns();
constexpr int PATTERN_COUNT = LINE_PATTERNS.count;

// A file's places run by rank as a rank's run by file, and the centre weights
// are the same both ways, so a file has the weights of its row.
static_assert([] {
  for (int n = 0; n < 8; ++n)
    if (!same_weights(line_weights(FILE_LINES + n), LINE_PATTERNS.weights[n])) return false;
  return true;
}());

// What the squares of each reached byte are worth, by pattern: their count in
// the low byte and their centre weight in the next, so that lines add up in
// one word.
struct LineValueTable {
  std::uint16_t of[PATTERN_COUNT][256];  // [pattern][reached byte]
};

// A byte is worth what it is without its lowest place, plus that place's own
// square: one step a byte, which keeps the table within every compiler's
// budget for constant evaluation. A place off the board reads as occupied
// (see Diagonal), so a reached byte never holds one.
constexpr LineValueTable make_line_values() {
  LineValueTable t{};
  for (int pattern = 0; pattern < PATTERN_COUNT; ++pattern) {
    for (int reached = 1; reached < 256; ++reached) {
      const int place = std::countr_zero(static_cast<unsigned>(reached));
      const int own = 1 + LINE_PATTERNS.weights[pattern].at[place] * 256;
      t.of[pattern][reached] = static_cast<std::uint16_t>(t.of[pattern][reached & (reached - 1)] + own);
    }
  }
  return t;
}

// A diagonal through a square as pieces bits, and the places of its byte off the
// board, which read as occupied so that the reach ends with the diagonal.
struct Diagonal {
  std::uint64_t squares;
  std::uint32_t off_board;
  std::uint32_t pattern;
};
struct DiagonalTable {
  Diagonal rising[64];
  Diagonal falling[64];
};

constexpr Diagonal make_diagonal(int line) {
  Diagonal d{0, 0, static_cast<std::uint32_t>(LINE_PATTERNS.of_line[line])};
  for (int place = 0; place < 8; ++place) {
    const int bit = line_square_bit(line, place);
    if (bit >= 0) d.squares |= std::uint64_t{1} << bit;
    else d.off_board |= 1u << place;
  }
  return d;
}

constexpr DiagonalTable make_diagonals() {
  DiagonalTable t{};
  for (int bit = 0; bit < 64; ++bit) {
    const int file = bit & 7, rank = bit >> 3;
    t.rising[bit] = make_diagonal(RISING_LINES + rank - file + 7);
    t.falling[bit] = make_diagonal(FALLING_LINES + rank + file);
  }
  return t;
}

// The knight's targets on the board as pieces bits, and the centre weight of all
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
inline constexpr LineReachTable LINE_REACH = make_line_reach();
inline constexpr LineValueTable LINE_VALUE = make_line_values();
inline constexpr DiagonalTable DIAGONALS = make_diagonals();

// The reach along a line of the pattern from the place, for the occupied
// byte, packed as the line values are.
inline unsigned line_reach(int pattern, int place, unsigned occupied) {
  return LINE_VALUE.of[pattern][LINE_REACH.of[place][occupied]];
}

// The bytes of the lines through the square of the bit. A file's squares are
// one bit a byte apart: the multiplier gathers them into the top byte in rank
// order, and a diagonal's (one on each file) in file order; no two of the
// shifted copies meet, so nothing carries.
inline unsigned rank_byte(std::uint64_t occupied, int bit) {
  return static_cast<unsigned>(occupied >> (bit & ~7)) & 0xff;
}
inline unsigned file_byte(std::uint64_t occupied, int bit) {
  return static_cast<unsigned>((((occupied >> (bit & 7)) & 0x0101010101010101) * 0x0102040810204080) >> 56);
}
inline unsigned diagonal_byte(std::uint64_t occupied, const Diagonal& d) {
  return static_cast<unsigned>(((occupied & d.squares) * 0x0101010101010101) >> 56) | d.off_board;
}

inline unsigned rook_lines(std::uint64_t occupied, int bit) {
  const int file = bit & 7, rank = bit >> 3;
  return line_reach(rank, file, rank_byte(occupied, bit)) +
         line_reach(file, rank, file_byte(occupied, bit));
}

inline unsigned bishop_lines(std::uint64_t occupied, int bit) {
  const int file = bit & 7;
  const Diagonal& rising = DIAGONALS.rising[bit];
  const Diagonal& falling = DIAGONALS.falling[bit];
  return line_reach(static_cast<int>(rising.pattern), file, diagonal_byte(occupied, rising)) +
         line_reach(static_cast<int>(falling.pattern), file, diagonal_byte(occupied, falling));
}

inline Reach unpacked(unsigned packed) {
  return {static_cast<int>(packed & 0xff), static_cast<int>(packed >> 8)};
}

inline std::uint64_t occupied_squares() { return pos.pieces_of[WHITE] | pos.pieces_of[BLACK]; }

}  // namespace reach_detail

inline Reach knight_reach(int sq) {
  using namespace reach_detail;
  const int from = bit_of_square[sq];
  const std::uint64_t empty = ~(pos.pieces_of[WHITE] | pos.pieces_of[BLACK]);
  return {bit_count(KNIGHTS.targets[from] & empty), KNIGHTS.centre[from]};
}

inline Reach bishop_reach(int sq) {
  using namespace reach_detail;
  return unpacked(bishop_lines(occupied_squares(), bit_of_square[sq]));
}
inline Reach rook_reach(int sq) {
  using namespace reach_detail;
  return unpacked(rook_lines(occupied_squares(), bit_of_square[sq]));
}
inline Reach queen_reach(int sq) {
  using namespace reach_detail;
  const std::uint64_t occupied = occupied_squares();
  const int bit = bit_of_square[sq];
  return unpacked(bishop_lines(occupied, bit) + rook_lines(occupied, bit));
}
