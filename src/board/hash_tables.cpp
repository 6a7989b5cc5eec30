// The memory of the transposition table and the evaluation cache.
#include "board/hash_tables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

TTEntry* transposition_table;
int tt_entry_count;
EvalCacheEntry* eval_cache;
int eval_cache_entry_count;

namespace {

// The tables are probed at random all over: on large pages far fewer of those
// probes miss the address cache. Where the system cannot give large pages the
// tables simply stay on small ones.
constexpr std::size_t LARGE_PAGE = std::size_t{1} << 21;

// Not cleared here: new_game clears the tables right after it obtains them.
void* large_page_table(std::size_t entries, std::size_t entry_bytes) {
  std::size_t bytes = (entries * entry_bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  void* table = std::aligned_alloc(LARGE_PAGE, bytes);
  if (table == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(table, bytes, MADV_HUGEPAGE);
#endif
  return table;
}

void obtain_hash_tables() {
  void* tt = large_page_table(TT_ENTRIES, TT_ENTRY_BYTES);
  void* cache = large_page_table(EVAL_CACHE_ENTRIES, EVAL_CACHE_ENTRY_BYTES);
  if (tt == nullptr || cache == nullptr) {
    std::printf("Sin memoria suficiente para las hash.\n");
    std::exit(1);
  }
  transposition_table = static_cast<TTEntry*>(tt);
  eval_cache = static_cast<EvalCacheEntry*>(cache);
  tt_entry_count = TT_ENTRIES;
  eval_cache_entry_count = EVAL_CACHE_ENTRIES;
}

}  // namespace

void obtain_hash_tables_once() {
  if (transposition_table == nullptr) obtain_hash_tables();
}

void clear_hash_tables() {
  std::memset(static_cast<void*>(transposition_table), 0,
              static_cast<std::size_t>(tt_entry_count) * TT_ENTRY_BYTES);
  std::memset(static_cast<void*>(eval_cache), 0,
              static_cast<std::size_t>(eval_cache_entry_count) * EVAL_CACHE_ENTRY_BYTES);
}

void free_hash_tables() {
  std::free(transposition_table);
  std::free(eval_cache);
  transposition_table = nullptr;
  eval_cache = nullptr;
}

bool resize_transposition_table(long long entries) {
  if (entries < 1 || entries > INT_MAX) return false;
  void* table = large_page_table(static_cast<std::size_t>(entries), TT_ENTRY_BYTES);
  if (table == nullptr) return false;
  std::free(transposition_table);
  transposition_table = static_cast<TTEntry*>(table);
  tt_entry_count = static_cast<int>(entries);
  std::memset(table, 0, static_cast<std::size_t>(entries) * TT_ENTRY_BYTES);
  return true;
}
