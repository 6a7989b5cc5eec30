// Iterative deepening at the root: one call chooses one engine move.
#pragma once

#include "search/reporter.h"
#include "search/time_manager.h"

enum class SearchOutcome { MOVE_CHOSEN, CHECKMATED, STALEMATE, GAME_HISTORY_FULL };

// The move is entry move_index of the root list (the move stack from entry 0),
// still unplayed; score is the root score the search ended with, and reply
// the opponent's answer the principal variation expects ((0, 0): none).
struct SearchResult {
  SearchOutcome outcome;
  int move_index;
  int score;
  MovePair reply = {0, 0};
};

// The counters of the last search (the hash table's writes since the program
// started), and the time it has taken.
struct SearchStatistics {
  long tt_stores;
  long tt_probes;
  long tt_hits;
  long nodes;
  long qnodes;
  long short_evals;
  long full_evals;
  long null_tried;
  long null_cutoffs;
  long elapsed_ms;
};
SearchStatistics search_statistics();

// Searches the game position for the side to move within the limits, telling
// the reporter as it goes; the caller announces and plays the move.
SearchResult root_search(const SearchLimits& limits, SearchReporter& reporter);
