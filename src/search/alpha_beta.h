// The alpha-beta search below the root, and what it shares with quiescence.
#pragma once

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position.h"

constexpr int MATE_SCORE = 32000;
// Scores at or beyond this are mates; a side mated at ply p scores
// p - (MATE_SCORE - 1), so every mate the search can see lies beyond it.
constexpr int MATE_BOUND = MATE_SCORE - 100;
// The best score a node starts from, below every score it can find.
constexpr int NO_SCORE_YET = -MATE_SCORE;
// The ordering score of a move already picked, below every real ordering score
// (the lowest, a king taking a pawn in the quiescence list, is -3400).
constexpr int USED_MOVE = -32000;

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
// rest are taken from keys of the unused moves sorted once, in the same order.
constexpr int SCAN_PICKS = 2;
// Sort keys parallel to the move stack: the ordering score above the reversed
// offset in the list, so that of equal scores the earlier move comes first.
// Ten offset bits hold any list; the best score (a hashed queen promotion,
// about 1.5 million) still leaves the key inside an int.
constexpr int ORDER_KEY_BITS = 10;
constexpr int ORDER_KEY_OFFSETS = (1 << ORDER_KEY_BITS) - 1;
static_assert((ORDER_HASH + 600000 + 1LL) << ORDER_KEY_BITS < 0x7fffffffLL);
extern int order_key[MOVE_STACK_SIZE];
void sort_unused_moves(int first, int end);

// Index of the best-scored unused move of this ply's list (the first of equal
// scores), marked used, with its ordering score; -1 when none is left.
inline int scan_next_move(int& order_score) {
  int best = -1;
  int best_score = USED_MOVE;
  for (int i = first_move[search_ply]; i < first_move[search_ply + 1]; ++i) {
    int score = move_stack[i].score;
    bool better = score > best_score;  // kept free of branches: the scan is hot
    best_score = better ? score : best_score;
    best = better ? i : best;
  }
  if (best >= 0) {
    order_score = best_score;
    move_stack[best].score = USED_MOVE;
  }
  return best;
}

// The next move of this ply's list in ordering, as scan_next_move would pick
// it; picked counts the moves taken from the list so far.
inline int next_move(int& order_score, int& picked) {
  if (picked < SCAN_PICKS) {
    int i = scan_next_move(order_score);
    picked += i >= 0;
    return i;
  }
  const int first = first_move[search_ply];
  const int end = first_move[search_ply + 1];
  if (picked == SCAN_PICKS) sort_unused_moves(first, end);
  if (first + picked >= end) return -1;
  int key = order_key[first + picked - SCAN_PICKS];
  ++picked;
  order_score = key >> ORDER_KEY_BITS;
  return first + ORDER_KEY_OFFSETS - (key & ORDER_KEY_OFFSETS);
}

// The move next_move gives after the picked ones, where the sorted keys
// already tell it; -1 otherwise.
inline int peek_next_move(int picked) {
  const int first = first_move[search_ply];
  if (picked <= SCAN_PICKS || first + picked >= first_move[search_ply + 1]) return -1;
  int key = order_key[first + picked - SCAN_PICKS];
  return first + ORDER_KEY_OFFSETS - (key & ORDER_KEY_OFFSETS);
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
