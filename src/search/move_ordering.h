// What the search has learnt about good moves, and the scores it ranks a
// node's moves by: the generators write the moves, these tables score them.
#pragma once

#include "board/position.h"

constexpr int ORDER_HASH = 900000;
constexpr int ORDER_PV = 800000;
constexpr int ORDER_MATE_KILLER = 700000;
constexpr int ORDER_KILLER1 = 300000;
constexpr int ORDER_KILLER2 = 200000;
constexpr int ORDER_EN_PASSANT = 90000;

constexpr int HISTORY_SIZE = 13 * 100 * 100;
inline int history_index(int code, int from, int to) { return (code + 6) * 10000 + from * 100 + to; }

// The search owns and writes these; the move lists are scored with them.
struct MoveOrdering {
  MovePair hash_move;
  MovePair pv_table[MAX_PLY][MAX_PLY + 1];
  MovePair mate_killer[MAX_PLY];
  MovePair killer1[MAX_PLY];
  MovePair killer2[MAX_PLY];
  int history[HISTORY_SIZE];
};

// The ply's list of pseudo-legal moves of the side to move, in generation
// order, scored by the tables: the hash move, the principal-variation move
// and the killers by their rank, the other quiet moves by their history and
// the other captures by the exchange of victim against attacker.
void generate_moves(const MoveOrdering& order);

// The ply's captures and queen promotions for the quiescence search, plain
// captures only of pieces of type lowest_victim or above: most valuable victim
// first, cheapest attacker first, but for the principal-variation move.
void generate_captures(const MoveOrdering& order, int lowest_victim = PAWN);
