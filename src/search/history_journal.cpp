/*
 * Journals table writes so that an earlier state can be shown to one step and then put back.
 * Opening a window saves the record count as its mark. Rewinding undoes records from newest to
 * mark, so an entry written twice regains its oldest value; replaying runs the other way.
 */
#include "search/history_journal.h"

HistoryJournal::HistoryJournal(int* table, int size, int capacity)
    : table_(table), size_(size), capacity_(capacity) {
  writes_.reserve(static_cast<std::size_t>(capacity));
}

bool HistoryJournal::open() {
  if (overflowed_) return false;
  marks_.push_back(static_cast<int>(writes_.size()));
  return true;
}

void HistoryJournal::close() {
  marks_.pop_back();
  if (!marks_.empty()) return;
  writes_.clear();
  overflowed_ = false;
}

void HistoryJournal::record(int index, int value) {
  if (overflowed_) return;
  if (static_cast<int>(writes_.size()) == capacity_) {
    // Copied before the caller's write lands, so the stored records undo cleanly from it.
    overflow_copy_.assign(table_, table_ + size_);
    overflowed_ = true;
    return;
  }
  writes_.push_back({index, table_[index], value});
}

void HistoryJournal::rewind(int mark) {
  for (int i = static_cast<int>(writes_.size()) - 1; i >= mark; --i)
    table_[writes_[i].index] = writes_[i].old_value;
}

void HistoryJournal::replay(int mark) {
  for (int i = mark; i < static_cast<int>(writes_.size()); ++i)
    table_[writes_[i].index] = writes_[i].new_value;
}
