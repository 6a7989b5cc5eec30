// The memory of the two hash tables, the transposition table and the
// evaluation cache, both shared by every search thread.
#pragma once

#include <atomic>

// The two hash tables live on the heap; their layouts belong to the search and
// the evaluation.
struct TTEntry;
struct EvalCacheEntry;
constexpr int TT_ENTRIES = 1198372;
constexpr int TT_ENTRY_BYTES = 28;
constexpr int EVAL_CACHE_ENTRIES = 0x80000;
constexpr int EVAL_CACHE_ENTRY_BYTES = 16;
extern TTEntry* transposition_table;
extern int tt_entry_count;
extern EvalCacheEntry* eval_cache;
extern int eval_cache_entry_count;

// Obtained by the first new game; the engine ends when the memory cannot be had.
void obtain_hash_tables_once();
void clear_hash_tables();
void free_hash_tables();
// Replaces the transposition table by a cleared one of the given number of
// entries; false, with the old table kept, when the memory cannot be had.
bool resize_transposition_table(long long entries);

// Any search thread may write a slot while another reads it, without a lock:
// each word of a slot is read and written whole, and the slot's key is stored
// mixed with its data, so that an entry torn between two writes fails the key
// test and reads as empty.
template <typename T>
inline T shared_load(const T& word) {
  return std::atomic_ref<T>(const_cast<T&>(word)).load(std::memory_order_relaxed);
}
template <typename T>
inline void shared_store(T& word, T value) {
  std::atomic_ref<T>(word).store(value, std::memory_order_relaxed);
}
