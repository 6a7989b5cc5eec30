// Static evaluation from the side to move's view, with a lazy exit and a cache.
// The driver owns the per-call working data that the pawn, piece and king terms
// read; per-side arrays are indexed with side_slot (White 0, Black 1).
#pragma once

#include <cstdint>

#include "board/position.h"

// Non-pawn material levels that choose the path, the lazy margin and the
// opening terms, and scale the king shelter.
constexpr int ENDGAME_MATERIAL = 1700;
constexpr int OPENING_MATERIAL = 2170;
constexpr int FULL_PIECE_MATERIAL = 3330;
constexpr int LAZY_MARGIN_WIDE = 320;
constexpr int LAZY_MARGIN_NARROW = 150;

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

// 0 file, 1 rank, 2 square colour.
constexpr SquareTable geometry_table(int which) {
  SquareTable t{};
  for (int sq = 21; sq < 100; sq++) {
    int file = sq % 10, rank = sq / 10 - 1;
    if (file == 0) continue;
    int dark = file <= 8 && (file + rank) % 2 == 0;
    t.at[sq] = which == 0 ? file : which == 1 ? rank : dark;
  }
  return t;
}

// Board geometry: file 1..8 (9 on the right border column), rank 1..8, and the
// square colour: 1 dark, 0 light (a1 is dark), 0 off the board.
inline constexpr SquareTable file_of = geometry_table(0);
inline constexpr SquareTable rank_of = geometry_table(1);
inline constexpr SquareTable square_colour = geometry_table(2);

// What a piece gains for each square it reaches: the centre counts twice.
inline constexpr SquareTable CENTRE_WEIGHT = board_table({
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 2, 2, 2, 2, 0, 0,
    0, 0, 2, 4, 4, 2, 0, 0,
    0, 0, 2, 4, 4, 2, 0, 0,
    0, 0, 2, 2, 2, 2, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
});

// Working data of one evaluate call.
extern int white_score;  // positional terms in White's favour
extern int black_score;  // positional terms in Black's favour
extern int material_balance;  // side to move's material minus the other's
extern int non_pawn_material[2];
extern int fastest_unstoppable[2];  // fewest moves an unstoppable pawn needs; 8 when none
extern int unstoppable_count[2];

// Room for every man of a side, king included, that a set-up lets in.
constexpr int PIECE_LIST_SIZE = MAX_MEN + 1;
extern int piece_list[2][PIECE_LIST_SIZE];  // squares of the side's men, ascending
extern int piece_list_count[2];

// White: lowest rank of a white pawn on the file, 8 when none.
// Black: highest rank of a black pawn on the file, 1 when none. Files 0..9.
extern int rear_pawn_rank[2][10];

extern int type_count[2][7];  // by piece magnitude, counted by the piece terms
extern int development_count[2];  // 0..7, opening terms only; gates rooks and queens

// The square colour of a side's bishop as its ordinary term saw it, for the
// opposite-coloured bishop rule; unset differs from both colours.
constexpr int BISHOP_COLOUR_UNSET = 2;
extern int bishop_colour[2];

// Squares remembered by the piece terms for the steps after both lists
// (outposts, co-operation); 0 when nothing was recorded.
extern int first_knight[2];
extern int last_knight[2];  // only when the side has two or more knights
extern int first_rook[2];
extern int last_rook[2];
extern int last_queen[2];

// Remembered full evaluations, one per slot, replaced unconditionally.
struct EvalCacheEntry {
  std::uint32_t key_low;
  std::uint32_t key_high;
  std::int32_t score;  // from the view of `side`
  std::int32_t side;   // side to move when stored; 0 in a cleared entry
};
static_assert(sizeof(EvalCacheEntry) == EVAL_CACHE_ENTRY_BYTES);

constexpr int EVAL_CACHE_MISS = -32000;

int eval_cache_probe();
void eval_cache_store(int score, int side);

extern long short_evals;
extern long full_evals;

int evaluate(int alpha, int beta);

// What the last full evaluation gave each side, grouped for the developer
// tool: [side slot][group]; the groups of a side add up to its score. PAWNS
// and KING hold the terms of those men, KING also the opening terms and the
// shelter; PIECES holds the piece terms, outposts, pawn-count values and
// co-operation; EXTRAS the piece balance, the trade bonus and the endgame's
// material-level terms.
constexpr int EVAL_GROUP_PAWNS = 0;
constexpr int EVAL_GROUP_PIECES = 1;
constexpr int EVAL_GROUP_KING = 2;
constexpr int EVAL_GROUP_EXTRAS = 3;
constexpr int EVAL_GROUP_COUNT = 4;
extern int eval_group_score[2][EVAL_GROUP_COUNT];
