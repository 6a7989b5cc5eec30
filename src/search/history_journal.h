// The history writes made while a node has searched its hash move but not yet
// generated its list: the list must be scored as the history stood before that
// move's subtree, and the later moves must see the history as it stands after.
#pragma once

#include <algorithm>

#include "board/position.h"

// Keeps the writes to a table of SIZE entries in at most CAPACITY records. No
// constructor to run: each search thread keeps one in its search context.
template <int SIZE, int CAPACITY>
class HistoryJournal {
 public:
  // Opens a window for a node about to search its hash move; false when the
  // writes of its subtree could not all be told apart any more (the records
  // overflowed under an open window), and the node must take the plain path.
  bool open() {
    if (overflowed_) return false;
    marks_[open_windows_++] = write_count_;
    return true;
  }

  // The window of the innermost waiting node ends; the outermost clears the records.
  void close() {
    if (--open_windows_ != 0) return;
    write_count_ = 0;
    overflowed_ = false;
  }

  bool recording() const { return open_windows_ != 0; }

  // Entry index of table is about to change to value (called only while recording).
  void record(const int* table, int index, int value) {
    if (overflowed_) return;
    if (write_count_ == CAPACITY) {
      std::copy(table, table + SIZE, overflow_copy_);
      overflowed_ = true;
      return;
    }
    writes_[write_count_++] = {index, table[index], value};
  }

  // Runs step with the table as it stood when the innermost open window opened,
  // and leaves it as it stands now.
  template <typename Step>
  void at_window_start(int* table, Step step) {
    const int mark = marks_[open_windows_ - 1];
    if (!overflowed_) {
      rewind(table, mark);
      step();
      replay(table, mark);
      return;
    }
    // The table as it stood when the records ran full trades places with the
    // table as it stands: the records take the former back to the window start.
    std::swap_ranges(table, table + SIZE, overflow_copy_);
    rewind(table, mark);
    step();
    replay(table, mark);
    std::swap_ranges(table, table + SIZE, overflow_copy_);
  }

 private:
  struct Write {
    int index;
    int old_value;
    int new_value;
  };

  void rewind(int* table, int mark) const {
    for (int i = write_count_ - 1; i >= mark; --i) table[writes_[i].index] = writes_[i].old_value;
  }
  void replay(int* table, int mark) const {
    for (int i = mark; i < write_count_; ++i) table[writes_[i].index] = writes_[i].new_value;
  }

  // Windows nest along the search line, one a ply at most.
  int marks_[MAX_PLY] = {};
  int open_windows_ = 0;
  Write writes_[CAPACITY] = {};
  int write_count_ = 0;
  // Once the records are full, the table as it stood then: with the records
  // taken back from it, every open window's start is still known.
  bool overflowed_ = false;
  int overflow_copy_[SIZE] = {};
};
