// The transposition table: one entry per slot, kept across searches.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/hash_tables.h"
#include "board/position.h"
#include "search/search_context.h"
#include "search/score.h"

// key_check is the key's high half mixed with the other fields (see tt.cpp).
struct TTEntry {
  std::uint32_t key_low;
  std::uint32_t key_check;
  std::int32_t bound;  // 0 in an entry never written
  std::int32_t depth;
  std::int32_t score;  // mate scores count from the storing node
  std::int32_t move_from;
  std::int32_t move_to;
};
static_assert(sizeof(TTEntry) == TT_ENTRY_BYTES);

constexpr int BOUND_UPPER = 1;
constexpr int BOUND_LOWER = 2;
constexpr int BOUND_EXACT = 3;
constexpr int BOUND_NONE = 4;  // never stored: the probe found nothing usable

// Stored bounds beyond this are cut back to it.
constexpr int TT_BOUND_LIMIT = MATE_SCORE - 256;

struct TTResult {
  int bound;
  int score;
};

// Looks up the current position; sets hash_move from any entry of this
// position, and gives a score only for an entry searched at least to depth.
TTResult tt_probe(int depth);
// Asks the memory for the current position's slot ahead of its probe.
void tt_prefetch();
// The same for the position with the given key.
void tt_prefetch(std::uint64_t key);
// Writes unless the slot holds a deeper result, of whatever position.
void tt_store(int bound, int depth, int score, MovePair move);
