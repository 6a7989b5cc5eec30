/*
 * Exercises tt_store and tt_probe: how scores change on the way in and out, which entry keeps a
 * contested slot, and when a probe is a miss. Neither call takes the position as an argument, so
 * the tests steer them through pos.position_key and pos.search_ply. A probe returns bound and
 * score, but hands the stored move over in search.ordering.hash_move. The last test runs whole
 * searches to follow the counters.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "search/root.h"
#include "search/tt.h"
#include "search_fixture.h"

namespace {

class TranspositionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    set_position("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    pos.position_key = 0x123456789abcdef0ULL;
  }
  // A key that lands on the same slot as the fixture's key.
  static std::uint64_t same_slot_key() {
    // The slot is the key modulo tt_entry_count, so adding the count keeps the remainder while the
    // key itself differs.
    return 0x123456789abcdef0ULL + static_cast<std::uint64_t>(tt_entry_count);
  }
};

// The stored score is made relative to the storing node and back to the probing one: 31991 at ply
// 5 becomes 31996, and at ply 2 reads 31994. Negative scores mirror this.
TEST_F(TranspositionTable, ExactMateScoresCountFromTheStoringNode) {
  pos.search_ply = 5;
  tt_store(BOUND_EXACT, 4, 31991, {35, 55});
  pos.search_ply = 2;
  TTResult found = tt_probe(4);
  EXPECT_EQ(found.bound, BOUND_EXACT);
  EXPECT_EQ(found.score, 31994);

  pos.search_ply = 5;
  tt_store(BOUND_EXACT, 4, -31991, {35, 55});
  pos.search_ply = 2;
  EXPECT_EQ(tt_probe(4).score, -31994);
  pos.search_ply = 0;
}

// A bound beyond 31744 either way is cut to that value, which stays true because the cut only
// weakens it: at most -31998 implies at most -31744. Exact scores keep their value.
TEST_F(TranspositionTable, MateBoundsAreCutBack) {
  struct Case {
    int bound, score, stored;
  };
  const Case cases[] = {
      {BOUND_UPPER, -31998, -31744}, {BOUND_UPPER, -31744, -31744}, {BOUND_UPPER, -31743, -31743},
      {BOUND_LOWER, 31990, 31744},   {BOUND_LOWER, 31744, 31744},   {BOUND_UPPER, 500, 500},
      {BOUND_LOWER, -500, -500},     {BOUND_EXACT, 31900, 31900},
  };
  for (const Case& c : cases) {
    // The cases share one key, so a leftover entry could answer for a store that failed.
    clear_hash_tables();
    tt_store(c.bound, 3, c.score, {0, 0});
    TTResult found = tt_probe(3);
    EXPECT_EQ(found.bound, c.bound) << c.score;
    EXPECT_EQ(found.score, c.stored) << c.score;
  }
}

TEST_F(TranspositionTable, ShallowEntryGivesItsMoveButNoScore) {
  tt_store(BOUND_LOWER, 3, 120, {35, 55});
  // Emptied first, so that 35 and 55 can only come from the probe.
  search.ordering.hash_move = {0, 0};
  TTResult found = tt_probe(4);
  EXPECT_EQ(found.bound, BOUND_NONE);
  EXPECT_EQ(search.ordering.hash_move.from, 35);
  EXPECT_EQ(search.ordering.hash_move.to, 55);
  EXPECT_EQ(tt_probe(3).score, 120);

  // Depth 0 would accept the stored depth, so this miss is due to the key alone; it must also wipe
  // the move left by the earlier probe.
  pos.position_key ^= 1;
  found = tt_probe(0);
  EXPECT_EQ(found.bound, BOUND_NONE);
  EXPECT_EQ(search.ordering.hash_move.from, 0);
  EXPECT_EQ(search.ordering.hash_move.to, 0);
}

// On a shared slot a shallower result of another position is dropped and not counted, while one of
// equal depth replaces the entry.
TEST_F(TranspositionTable, DeeperResultsKeepTheirSlot) {
  tt_store(BOUND_EXACT, 5, 10, {35, 55});
  long stores = search.tt_stores;
  pos.position_key = same_slot_key();
  tt_store(BOUND_EXACT, 3, 20, {36, 56});
  EXPECT_EQ(search.tt_stores, stores);
  EXPECT_EQ(tt_probe(0).bound, BOUND_NONE);
  pos.position_key = 0x123456789abcdef0ULL;
  EXPECT_EQ(tt_probe(5).score, 10);

  pos.position_key = same_slot_key();
  tt_store(BOUND_EXACT, 5, 20, {36, 56});
  EXPECT_EQ(search.tt_stores, stores + 1);
  EXPECT_EQ(tt_probe(5).score, 20);
  pos.position_key = 0x123456789abcdef0ULL;
  EXPECT_EQ(tt_probe(0).bound, BOUND_NONE);
}

// Another thread's write may land in the middle of a read: the slot then holds
// the first fields of one entry and the rest of another, and is no entry at all.
TEST_F(TranspositionTable, AnEntryTornBetweenTwoWritesIsAMiss) {
  constexpr int WORDS = sizeof(TTEntry) / sizeof(std::uint32_t);
  const std::uint64_t first_key = pos.position_key;
  TTEntry& slot = transposition_table[first_key % static_cast<std::uint64_t>(tt_entry_count)];
  tt_store(BOUND_EXACT, 5, 40, {35, 55});
  const TTEntry first = slot;
  pos.position_key = same_slot_key();
  tt_store(BOUND_LOWER, 6, -70, {22, 43});
  const TTEntry second = slot;
  for (int split = 1; split < WORDS; ++split) {
    std::memcpy(&slot, &first, sizeof(std::uint32_t) * split);
    std::memcpy(reinterpret_cast<std::uint32_t*>(&slot) + split,
                reinterpret_cast<const std::uint32_t*>(&second) + split,
                sizeof(std::uint32_t) * (WORDS - split));
    // Either key could match its half of the mixed slot, so both are probed.
    for (std::uint64_t key : {first_key, same_slot_key()}) {
      pos.position_key = key;
      EXPECT_EQ(tt_probe(0).bound, BOUND_NONE) << split;
      EXPECT_EQ(search.ordering.hash_move.from, 0) << split;
    }
  }
  // The whole entry is found again, so the misses above came from the mixing.
  slot = second;
  EXPECT_EQ(tt_probe(6).score, -70);
  pos.position_key = first_key;
}

TEST_F(TranspositionTable, ProbeCountersRestartWithEachSearchButStoresGrow) {
  set_position("r3k3/8/8/8/8/8/8/4K2R w - - 0 1", 6);
  search_and_play();
  long stores_after_first = search.tt_stores;
  EXPECT_GT(stores_after_first, 0);
  // Set far above what a depth 6 search reaches, so a smaller value afterwards proves the restart.
  search.tt_probes = search.tt_hits = 1 << 30;
  set_position("r3k3/8/8/8/8/8/8/4K2R w - - 0 1", 6);
  search_and_play();
  EXPECT_GT(search.tt_stores, stores_after_first);
  EXPECT_LT(search.tt_probes, 1 << 30);
  EXPECT_LE(search.tt_hits, search.tt_probes);
}

}  // namespace
