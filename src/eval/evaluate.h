// Static evaluation from the side to move's view, with a lazy exit and a cache.
// One call's working data travels in an EvalState from the board scan to the
// pawn, piece and king terms.
#pragma once

#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/hash_tables.h"
#include "board/position.h"

// Non-pawn material levels that choose the path, the lazy margin and the
// opening terms, and scale the king shelter.
constexpr int ENDGAME_MATERIAL = 1700;
constexpr int OPENING_MATERIAL = 2170;
constexpr int FULL_PIECE_MATERIAL = 2 * (KNIGHT_VALUE + BISHOP_VALUE + ROOK_VALUE) + QUEEN_VALUE;
constexpr int LAZY_MARGIN_WIDE = 320;
constexpr int LAZY_MARGIN_NARROW = 150;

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

// The square colour of a side's bishop as its ordinary term saw it, for the
// opposite-coloured bishop rule; unset differs from both colours.
constexpr int BISHOP_COLOUR_UNSET = 2;

// What the last full evaluation gave each side, grouped for the developer
// tool: [side][group]; the groups of a side add up to its score. PAWNS
// and KING hold the terms of those pieces, KING also the opening terms and the
// shelter; PIECES holds the piece terms, outposts, pawn-count values and
// co-operation; EXTRAS the piece balance, the trade bonus and the endgame's
// material-level terms. Only the form of evaluate that leaves the working data
// keeps them.
constexpr int EVAL_GROUP_PAWNS = 0;
constexpr int EVAL_GROUP_PIECES = 1;
constexpr int EVAL_GROUP_KING = 2;
constexpr int EVAL_GROUP_EXTRAS = 3;
constexpr int EVAL_GROUP_COUNT = 4;

// Working data of one evaluate call. The balances are set once the lazy exit
// and the cache have passed, the unstoppable-pawn race only by a full endgame
// evaluation, which alone reads it; the board scan clears the rest,
// score_pawn_structure adds the pawn structure; the terms then fill in what
// later steps read. The pieces of each type come from the board's own
// pieces_of_type, visited in ascending square order.
struct EvalState {
  int white_score;  // positional terms in White's favour
  int black_score;  // positional terms in Black's favour
  int material_balance;  // side to move's material minus the other's
  PerSide<int> non_pawn_material;
  PerSide<int> fastest_unstoppable;  // fewest moves an unstoppable pawn needs; 8 when none
  PerSide<int> unstoppable_count;

  // White: lowest rank of a white pawn on the file, 8 when none.
  // Black: highest rank of a black pawn on the file, 1 when none. Files 0..9.
  PerSide<std::int8_t[10]> rear_pawn_rank;

  PerSide<int[7]> type_count;  // by piece magnitude, counted by the piece terms
  PerSide<int> development_count;  // 0..7, opening terms only; gates rooks and queens
  PerSide<int> bishop_colour;

  // Squares remembered by the piece terms for the steps after both lists
  // (outposts, co-operation); 0 when nothing was recorded.
  PerSide<int> first_knight;
  PerSide<int> last_knight;  // only when the side has two or more knights
  PerSide<int> first_rook;
  PerSide<int> last_rook;
  PerSide<int> last_queen;

  PerSide<int[EVAL_GROUP_COUNT]> group_score;
  PerSide<int> group_base;  // scores at the last group boundary: a group gets what was added since

  // The pawn terms that read nothing but the pawns, summed by side, and the
  // pawns whose terms also read the pieces (as pieces bits): those are scored
  // with the list. Like the rear pawn ranks, they follow from the pawns alone.
  PerSide<int> pawn_structure_terms;
  std::uint64_t piece_dependent_pawns;

  // No pawns on the board, or kings and pawns only: both change the endgame terms.
  bool no_pawns;
  bool pawn_ending;
};

// The value when the condition holds, else 0, without a branch: for terms
// whose condition changes from one evaluation to the next in ways no branch
// predictor follows.
inline int only_if(bool condition, int value) { return value & -static_cast<int>(condition); }

// Visits the squares of the pieces bits in ascending square order.
template <typename Visit>
inline void for_each_square(std::uint64_t pieces, Visit visit) {
  for (; pieces != 0; pieces &= pieces - 1) visit(square_of_bit(std::countr_zero(pieces)));
}

// Remembered full evaluations, one per slot, replaced unconditionally: the
// score and the side to move when stored (0 in a cleared slot) as one word,
// and the key mixed with that word, so that a slot whose two words come from
// two different stores fails the key test.
struct EvalCacheEntry {
  std::uint64_t key_check;  // key ^ data
  std::uint64_t data;       // score (from the view of the side) | side << 32
};
static_assert(sizeof(EvalCacheEntry) == EVAL_CACHE_ENTRY_BYTES);

constexpr int EVAL_CACHE_MISS = -32000;

int eval_cache_probe();
// The cache slot of the position with this key, the current one by default;
// the prefetch asks the memory for it ahead of the probe, inline, as the
// search asks for every move it may make.
inline EvalCacheEntry& eval_cache_slot(std::uint64_t key = pos.position_key) {
  return eval_cache[key_low(key) & (EVAL_CACHE_ENTRIES - 1)];
}
inline void eval_cache_prefetch(std::uint64_t key = pos.position_key) {
  __builtin_prefetch(&eval_cache_slot(key));
}
void eval_cache_store(int score, Side side);

// How many evaluations ended at the lazy margin and how many were whole, in
// this thread's search.
struct EvalCounters {
  long short_evals;
  long full_evals;
};
extern thread_local constinit EvalCounters eval_counters;

// The score for the side to move; the second form leaves the working data in
// e, with the term groups, for the developer tool and the tests.
int evaluate(int alpha, int beta);
int evaluate(int alpha, int beta, EvalState& e);
