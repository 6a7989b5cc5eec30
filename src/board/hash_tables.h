// The memory of the two hash tables: the transposition table, shared by every
// search thread, and the evaluation cache (shared as well, for now).
#pragma once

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
