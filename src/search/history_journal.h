// The history writes made while a node has searched its hash move but not yet
// generated its list: the list must be scored as the history stood before that
// move's subtree, and the later moves must see the history as it stands after.
#pragma once

#include <algorithm>
#include <vector>

class HistoryJournal {
 public:
  // Keeps the writes to table (of size entries) in at most capacity records.
  HistoryJournal(int* table, int size, int capacity);

  // Opens a window for a node about to search its hash move; false when the
  // writes of its subtree could not all be told apart any more (the records
  // overflowed under an open window), and the node must take the plain path.
  bool open();
  // The window of the innermost waiting node ends; the outermost clears the records.
  void close();
  bool recording() const { return !marks_.empty(); }

  // Table entry index is about to change to value (called only while recording).
  void record(int index, int value);

  // Runs step with the table as it stood when the innermost open window opened,
  // and leaves it as it stands now.
  template <typename Step>
  void at_window_start(Step step) {
    const int mark = marks_.back();
    if (overflowed_) {
      live_.assign(table_, table_ + size_);
      std::copy(overflow_copy_.begin(), overflow_copy_.end(), table_);
      rewind(mark);
      step();
      std::copy(live_.begin(), live_.end(), table_);
      return;
    }
    rewind(mark);
    step();
    replay(mark);
  }

 private:
  struct Write {
    int index;
    int old_value;
    int new_value;
  };

  void rewind(int mark);
  void replay(int mark);

  int* table_;
  int size_;
  int capacity_;
  std::vector<int> marks_;
  std::vector<Write> writes_;
  // Once the records are full, the table as it stood then: with the records
  // taken back from it, every open window's start is still known.
  bool overflowed_ = false;
  std::vector<int> overflow_copy_;
  std::vector<int> live_;
};
