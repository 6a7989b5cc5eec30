// Probe and store with depth-preferred replacement and mate scores made
// relative to the node that stores them.
#include "search/tt.h"

#include "search/search_context.h"
#include "search/score.h"

namespace {

// The slot of the position with this key, the current one by default.
inline TTEntry& slot(std::uint64_t key = pos.position_key) {
  return transposition_table[key % static_cast<std::uint64_t>(tt_entry_count)];
}

}  // namespace

void tt_prefetch() { tt_prefetch(pos.position_key); }

void tt_prefetch(std::uint64_t key) { __builtin_prefetch(&slot(key)); }

TTResult tt_probe(int depth) {
  search.ordering.hash_move = {0, 0};
  ++search.tt_probes;
  const TTEntry& e = slot();
  if (e.key_low != key_low(pos.position_key) || e.key_high != key_high(pos.position_key))
    return {BOUND_NONE, 0};
  ++search.tt_hits;
  search.ordering.hash_move = {e.move_from, e.move_to};
  int s = e.score;
  if (s > MATE_BOUND)
    s -= pos.search_ply;
  else if (s < -MATE_BOUND)
    s += pos.search_ply;
  if (e.depth < depth) return {BOUND_NONE, 0};
  return {e.bound, s};
}

void tt_store(int bound, int depth, int score, MovePair move) {
  TTEntry& e = slot();
  if (depth < e.depth) return;
  if (bound == BOUND_UPPER && score <= -TT_BOUND_LIMIT)
    score = -TT_BOUND_LIMIT;
  else if (bound == BOUND_LOWER && score > TT_BOUND_LIMIT)
    score = TT_BOUND_LIMIT;
  else if (bound == BOUND_EXACT && (score > MATE_BOUND || score < -MATE_BOUND))
    score += score > 0 ? pos.search_ply : -pos.search_ply;
  ++search.tt_stores;
  const std::uint64_t key = pos.position_key;
  e = {key_low(key), key_high(key), bound, depth, score, move.from, move.to};
}
