// Playing and taking back moves; the undo stack is both game history and search stack.
#pragma once

#include "board/movegen.h"

inline bool game_history_full() { return pos.game_ply >= MAX_GAME_PLY; }

void make_move(int index);
// The position key make_move would leave after m, without playing it.
std::uint64_t key_after(const Move& m);
void unmake_move();
