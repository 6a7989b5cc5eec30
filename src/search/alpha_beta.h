// The alpha-beta search below the root, and what it shares with quiescence.
#pragma once

#include <algorithm>
#include <climits>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position.h"

constexpr int MATE_SCORE = 32000;
// Scores at or beyond this are mates; a side mated at ply p scores
// p - (MATE_SCORE - 1), so every mate the search can see lies beyond it.
constexpr int MATE_BOUND = MATE_SCORE - 100;
// The best score a node starts from, below every score it can find.
constexpr int NO_SCORE_YET = -MATE_SCORE;

inline bool is_mate_score(int s) { return s <= -MATE_BOUND || s >= MATE_BOUND; }

extern long nodes;
extern long null_tried;
extern long null_cutoffs;
extern int history_max;  // largest history value written in this search

// The search's ordering tables, which the generators read.
extern MoveOrdering ordering;

inline int king_in_check() {
  return square_attacked(king_square[side_to_move], -side_to_move);
}

// The first picks of a list scan it, since most nodes are cut off early; the
// rest are taken from its keys sorted once, in the same order.
constexpr int SCAN_PICKS = 2;
// Sort keys parallel to the move stack: the ordering score above the reversed
// offset in the list, so that of equal scores the earlier move comes first and
// every key of a list is distinct. Ten offset bits hold any list; the best
// score (a hashed queen promotion, about 1.5 million) still leaves the key
// inside an int.
constexpr int ORDER_KEY_BITS = 10;
constexpr int ORDER_KEY_OFFSETS = (1 << ORDER_KEY_BITS) - 1;
static_assert((ORDER_HASH + 600000 + 1LL) << ORDER_KEY_BITS < 0x7fffffffLL);
// The key of a move already picked, below the key of every real move (the
// lowest ordering score, a king taking a pawn in the quiescence list, is -3400).
constexpr int USED_KEY = INT_MIN;
// One slot before the first list, so that the sort can put a bound before
// any list it sorts.
extern int order_key_slots[1 + MOVE_STACK_SIZE];
inline constexpr int* order_key = order_key_slots + 1;
void sort_unused_moves(int first, int end);

// The key of a move of this ordering score at this offset in its list.
inline int order_key_for(int score, int offset) {
  return score * (1 << ORDER_KEY_BITS) + ORDER_KEY_OFFSETS - offset;
}

// The move a key stands for in the list starting at first, and its ordering score.
inline int move_of_key(int key, int first, int& order_score) {
  order_score = key >> ORDER_KEY_BITS;
  return first + ORDER_KEY_OFFSETS - (key & ORDER_KEY_OFFSETS);
}

// Marks the move of the best key used and returns it; -1 when none is left.
inline int take_best_key(int best, int first, int& order_score) {
  if (best == USED_KEY) return -1;
  int i = move_of_key(best, first, order_score);
  order_key[i] = USED_KEY;
  return i;
}

// The first pick writes the list's keys as it scans; the keys being distinct,
// the greatest one is the pick, found without branches (the scan is hot).
inline int first_pick(int first, int end, int& order_score) {
  int best = USED_KEY;
  for (int i = first; i < end; ++i) {
    int key = order_key_for(move_stack[i].score, i - first);
    order_key[i] = key;
    best = std::max(best, key);
  }
  return take_best_key(best, first, order_score);
}

inline int second_pick(int first, int end, int& order_score) {
  int best = USED_KEY;
  for (int i = first; i < end; ++i) best = std::max(best, order_key[i]);
  return take_best_key(best, first, order_score);
}

// Tries the moves of the list from first to end in ordering (highest score
// first, the earlier of equal scores first), after the picked ones already
// taken, until try_move(index, order_score) returns true; returns whether it
// did. picked counts the moves taken from the list so far. Both stages, the
// scan picks and the sorted keys, share one loop and so one call of
// try_move: the move's whole search is written into it, and a copy for each
// stage would crowd the instruction cache for more than the stage test costs.
template <typename TryMove>
[[gnu::always_inline]] inline bool pick_moves(int first, int end, int& picked,
                                              TryMove&& try_move) {
  int order_score;
  for (;;) {
    int i;
    if (picked < SCAN_PICKS) {
      i = picked == 0 ? first_pick(first, end, order_score) : second_pick(first, end, order_score);
      if (i < 0) return false;
    } else {
      if (picked == SCAN_PICKS) sort_unused_moves(first, end);
      // The two moves picked by scanning are not among the sorted keys.
      const int* key = order_key + first + picked - SCAN_PICKS;
      if (key >= order_key + end - SCAN_PICKS) return false;
      i = move_of_key(*key, first, order_score);
    }
    ++picked;
    if (try_move(i, order_score)) return true;
  }
}

// The move pick_moves tries after the picked ones, where the sorted keys
// already tell it; -1 otherwise.
inline int peek_next_move(int picked) {
  const int first = first_move[search_ply];
  if (picked <= SCAN_PICKS || first + picked >= first_move[search_ply + 1]) return -1;
  int order_score;
  return move_of_key(order_key[first + picked - SCAN_PICKS], first, order_score);
}

// Row ply of the principal variation becomes the move followed by row ply + 1.
inline void save_pv(int ply, int from, int to) {
  MovePair* row = ordering.pv_table[ply];
  const MovePair* below = ordering.pv_table[ply + 1];
  row[0] = {from, to};
  for (int i = 0; i < MAX_PLY; ++i) {
    row[i + 1] = below[i];
    if (below[i].from == 0) break;
  }
}

// Negamax score of the position for the side to move (search_ply >= 1).
int alpha_beta(int alpha, int beta, int depth, int null_allowed, CheckState check_state);
