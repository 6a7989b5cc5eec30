// Pseudo-legal move generation with the ordering scores that drive the search.
#pragma once

struct Move {
  int from;
  int to;
  int captured;
  int promotion;
  int castle;
  int ep_victim;
  int score;
};

struct MovePair {
  int from;
  int to;
};

// Per-ply tables hold MAX_PLY plies; a search node at ply MAX_PLY - 1 answers
// with the static evaluation, so no per-ply table is ever indexed past its end.
constexpr int MAX_PLY = 64;
constexpr int MOVES_PER_PLY = 256;
constexpr int MOVE_STACK_SIZE = MAX_PLY * MOVES_PER_PLY;

constexpr int ORDER_HASH = 900000;
constexpr int ORDER_PV = 800000;
constexpr int ORDER_MATE_KILLER = 700000;
constexpr int ORDER_KILLER1 = 300000;
constexpr int ORDER_KILLER2 = 200000;
constexpr int ORDER_EN_PASSANT = 90000;

extern const int coarse_value[7];

extern Move move_stack[MOVE_STACK_SIZE];
extern int move_count;
extern int first_move[MAX_PLY + 1];

// Ordering inputs: written by the search, read by the generators.
extern MovePair hash_move;
extern MovePair pv_table[MAX_PLY][MAX_PLY + 1];
extern MovePair mate_killer[MAX_PLY];
extern MovePair killer1[MAX_PLY];
extern MovePair killer2[MAX_PLY];
constexpr int HISTORY_SIZE = 13 * 100 * 100;
extern int history[HISTORY_SIZE];
inline int history_index(int code, int from, int to) { return (code + 6) * 10000 + from * 100 + to; }

void generate_moves();
