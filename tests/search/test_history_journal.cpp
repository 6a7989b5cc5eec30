// A node that searched its hash move before generating sees the history as it
// stood before that subtree, nested or not, and the records running full
// changes nothing of what it sees.
#include <gtest/gtest.h>

#include <array>

#include "search/history_journal.h"

namespace {

using Table = std::array<int, 4>;

struct JournalledTable {
  Table values{};
  HistoryJournal<4, 3> journal;

  // The write as the search makes it: recorded first while a window is open.
  void write(int index, int value) {
    if (journal.recording()) journal.record(values.data(), index, value);
    values[index] = value;
  }

  Table seen_at_window_start() {
    Table seen{};
    journal.at_window_start(values.data(), [&] { seen = values; });
    return seen;
  }
};

TEST(HistoryJournal, WindowStartsAreSeenAndTheLatestValuesKept) {
  JournalledTable t;
  t.write(3, 2);
  ASSERT_TRUE(t.journal.open());
  t.write(0, 5);
  t.write(1, 7);
  ASSERT_TRUE(t.journal.open());
  t.write(0, 9);
  EXPECT_EQ(t.seen_at_window_start(), (Table{5, 7, 0, 2}));
  EXPECT_EQ(t.values, (Table{9, 7, 0, 2}));
  t.journal.close();
  EXPECT_EQ(t.seen_at_window_start(), (Table{0, 0, 0, 2}));
  EXPECT_EQ(t.values, (Table{9, 7, 0, 2}));
  t.journal.close();
  EXPECT_FALSE(t.journal.recording());
}

TEST(HistoryJournal, FullRecordsStillGiveEveryOpenWindowItsStart) {
  JournalledTable t;
  ASSERT_TRUE(t.journal.open());
  t.write(0, 5);
  t.write(1, 7);
  ASSERT_TRUE(t.journal.open());
  t.write(0, 9);
  t.write(2, 4);  // past the three records
  t.write(3, 1);
  EXPECT_FALSE(t.journal.open());
  EXPECT_EQ(t.seen_at_window_start(), (Table{5, 7, 0, 0}));
  EXPECT_EQ(t.values, (Table{9, 7, 4, 1}));
  t.journal.close();
  EXPECT_EQ(t.seen_at_window_start(), (Table{0, 0, 0, 0}));
  EXPECT_EQ(t.values, (Table{9, 7, 4, 1}));
  t.journal.close();
  ASSERT_TRUE(t.journal.open());
  t.write(2, 6);
  EXPECT_EQ(t.seen_at_window_start(), (Table{9, 7, 4, 1}));
  t.journal.close();
}

}  // namespace
