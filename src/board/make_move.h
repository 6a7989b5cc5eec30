// Playing and taking back moves; the undo stack is both game history and search stack.
#pragma once

#include "board/movegen.h"

// The move's own fields follow the key in Move's order (make_move copies them
// as one block).
struct UndoRecord {
  int key_low;
  int key_high;
  int from;
  int to;
  int captured;
  int promotion;
  Castle castle;
  int ep_victim;
  int halfmove_clock;
  int previous_ep_square;
  // The side that made the move: a takeback gives the move back to it, even
  // when the move was handed over to the other side meanwhile.
  Side mover;
};

// The longest legal game has fewer plies than this; game moves are refused
// beyond it, so the stack always has room for the deepest search line on top.
constexpr int MAX_GAME_PLY = 17800;
constexpr int UNDO_STACK_SIZE = MAX_GAME_PLY + MAX_PLY + 8;

extern UndoRecord undo_stack[UNDO_STACK_SIZE];

inline bool game_history_full() { return game_ply >= MAX_GAME_PLY; }

void make_move(int index);
// The position key make_move would leave after m, without playing it.
std::uint64_t key_after(const Move& m);
void unmake_move();
