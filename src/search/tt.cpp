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

// The entry's other fields as one word, mixed with the key's high half when
// stored: an entry whose fields come from two different writes fails the key test.
inline std::uint32_t data_check(const TTEntry& e) {
  return e.key_low * 0x2545F491u ^ static_cast<std::uint32_t>(e.bound) * 0x9E3779B1u ^
         static_cast<std::uint32_t>(e.depth) * 0x85EBCA77u ^
         static_cast<std::uint32_t>(e.score) * 0xC2B2AE3Du ^
         static_cast<std::uint32_t>(e.move_from) * 0x27D4EB2Fu ^
         static_cast<std::uint32_t>(e.move_to) * 0x165667B1u;
}

// The rest of an entry whose key_low has been read and matched.
TTEntry load_entry(const TTEntry& e, std::uint32_t key_low) {
  return {key_low,                shared_load(e.key_check), shared_load(e.bound), shared_load(e.depth),
          shared_load(e.score),   shared_load(e.move_from), shared_load(e.move_to)};
}

}  // namespace

void tt_prefetch() { tt_prefetch(pos.position_key); }

// Six slots in sixteen straddle two cache lines: both are asked for (bench
// about 1 % faster than the first line alone).
void tt_prefetch(std::uint64_t key) {
  const char* entry = reinterpret_cast<const char*>(&slot(key));
  __builtin_prefetch(entry);
  __builtin_prefetch(entry + sizeof(TTEntry) - 1);
}

TTResult tt_probe(int depth) {
  search.ordering.hash_move = {0, 0};
  ++search.tt_probes;
  // Two probes in three find another position's entry, told by its first
  // word: the rest, which can lie on the next cache line, is read only on a
  // match.
  const TTEntry& slot_entry = slot();
  const std::uint32_t low = shared_load(slot_entry.key_low);
  if (low != key_low(pos.position_key)) return {BOUND_NONE, 0};
  const TTEntry e = load_entry(slot_entry, low);
  if ((e.key_check ^ data_check(e)) != key_high(pos.position_key)) return {BOUND_NONE, 0};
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
  if (depth < shared_load(e.depth)) return;
  if (bound == BOUND_UPPER && score <= -TT_BOUND_LIMIT)
    score = -TT_BOUND_LIMIT;
  else if (bound == BOUND_LOWER && score > TT_BOUND_LIMIT)
    score = TT_BOUND_LIMIT;
  else if (bound == BOUND_EXACT && (score > MATE_BOUND || score < -MATE_BOUND))
    score += score > 0 ? pos.search_ply : -pos.search_ply;
  ++search.tt_stores;
  const std::uint64_t key = pos.position_key;
  TTEntry stored = {key_low(key), 0, bound, depth, score, move.from, move.to};
  stored.key_check = key_high(key) ^ data_check(stored);
  shared_store(e.key_low, stored.key_low);
  shared_store(e.key_check, stored.key_check);
  shared_store(e.bound, stored.bound);
  shared_store(e.depth, stored.depth);
  shared_store(e.score, stored.score);
  shared_store(e.move_from, stored.move_from);
  shared_store(e.move_to, stored.move_to);
}
