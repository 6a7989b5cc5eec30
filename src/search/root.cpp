// Iterative deepening over the root list, which is generated and sorted once;
// entry 0 is always the best move so far.
#include "search/root.h"

#include <cstring>

#include "board/make_move.h"
#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/report.h"
#include "search/time_manager.h"
#include "search/tt.h"

int iteration_depth;

namespace {

// The reply the best lines expect after entry 0 of the root list.
MovePair expected_reply;

void clear_search_tables() {
  std::memset(ordering.mate_killer, 0, sizeof ordering.mate_killer);
  std::memset(ordering.killer1, 0, sizeof ordering.killer1);
  std::memset(ordering.killer2, 0, sizeof ordering.killer2);
  std::memset(ordering.history, 0, sizeof ordering.history);
  history_max = 0;
}

void reset_counters() {
  nodes = qnodes = null_tried = null_cutoffs = tt_probes = tt_hits = 0;
  short_evals = full_evals = 0;
}

// The root list starts at entry 0 of the move stack.
inline int root_count() { return first_move[1]; }

// Exchange sort by ordering score, best first.
void sort_root_moves() {
  for (int i = 1; i < root_count(); ++i)
    for (int j = 0; j < i; ++j)
      if (move_stack[i].score > move_stack[j].score) {
        Move swap = move_stack[i];
        move_stack[i] = move_stack[j];
        move_stack[j] = swap;
      }
}

bool legal_root_move(int j) {
  make_move(j);
  bool legal = king_safe_after_move();
  unmake_move();
  return legal;
}

int count_legal_root_moves() {
  int legal = 0;
  for (int j = 0; j < root_count(); ++j) legal += legal_root_move(j);
  return legal;
}

// Score of root entry j for the root window (alpha, beta).
int search_root_move(int j, int alpha, int beta) {
  make_move(j);
  int v = -alpha_beta(-beta, -alpha, iteration_depth - 1, 1, CHECK_UNKNOWN);
  unmake_move();
  return v;
}

void move_to_front(int j) {
  Move chosen = move_stack[j];
  for (int k = j; k > 0; --k) move_stack[k] = move_stack[k - 1];
  move_stack[0] = chosen;
}

void new_best_line(int j, int score, SearchReporter& reporter) {
  save_pv(0, move_stack[j].from, move_stack[j].to);
  // A line that the stop or the depth limit cut after its first move keeps
  // the reply an earlier line of the same best move expected.
  if (j != 0 || ordering.pv_table[0][1].from != 0) expected_reply = ordering.pv_table[0][1];
  if (iteration_depth >= 6) reporter.thinking(iteration_depth, score);
}

// When the best move has stayed the same and takes back the rook or queen the
// opponent just took, deep iterations are not worth their time.
bool easy_recapture(int stable_best_move) {
  if (!stable_best_move || iteration_depth <= 7 || game_ply < 1) return false;
  int captured = move_stack[0].captured;
  return captured >= ROOK && undo_stack[game_ply - 1].captured == captured;
}

// Only the listed root moves stay in the list, in their order.
void keep_listed_root_moves(const SearchLimits& limits) {
  int kept = 0;
  for (int j = 0; j < root_count(); ++j)
    for (int k = 0; k < limits.root_move_count; ++k) {
      const Move& listed = limits.root_moves[k];
      if (move_stack[j].from == listed.from && move_stack[j].to == listed.to &&
          move_stack[j].promotion == listed.promotion) {
        move_stack[kept++] = move_stack[j];
        break;
      }
    }
  first_move[1] = kept;
}

// The iterations; returns the root alpha at the moment the search ends.
int deepen(int legal_moves, SearchReporter& reporter) {
  int best = 0;
  int stable_best_move = 1;
  for (; iteration_depth <= search_limits.max_depth; ++iteration_depth) {
    if (!time_for_another_iteration(easy_recapture(stable_best_move))) return best;
    int alpha = iteration_depth == 1 ? -MATE_SCORE : best - 100;
    int beta = iteration_depth == 1 ? MATE_SCORE : best;
    for (int j = 0; j < root_count(); ++j) {
      if (stop_search) return alpha;
      ordering.pv_table[0][0].from = 0;
      reporter.root_move_started(iteration_depth, j);
      if (alpha >= MATE_BOUND) return alpha;
      if (!legal_root_move(j)) continue;
      first_root_move = j == 0;
      int v = search_root_move(j, alpha, beta);
      if (j == 0) {
        if (v < alpha)
          v = search_root_move(0, -MATE_SCORE, v);
        else if (v >= beta)
          v = search_root_move(0, v, MATE_SCORE);
        alpha = v;
        beta = v + 1;
        new_best_line(0, v, reporter);
        if (v > MATE_BOUND) return alpha;
        if (iteration_depth >= 5 && legal_moves == 1) return alpha;
      } else if (v > alpha) {
        int old = alpha;
        alpha = v;
        int w = search_root_move(j, v, MATE_SCORE);
        if (w > old) {
          alpha = w;
          beta = w + 1;
          new_best_line(j, w, reporter);
          move_to_front(j);
          if (iteration_depth >= 3) stable_best_move = 0;
        } else {
          beta = MATE_SCORE;
        }
      }
    }
    best = alpha;
  }
  return best;
}

// Entry 0, unless it was never searched and leaves the king attacked.
int move_to_play() {
  int j = 0;
  while (!legal_root_move(j)) ++j;
  return j;
}

}  // namespace

SearchResult root_search(const SearchLimits& limits, SearchReporter& reporter) {
  // A game this long has no room left on the undo stack for another move.
  if (game_history_full()) return {SearchOutcome::GAME_HISTORY_FULL, 0, 0};
  start_search_clock(limits, reporter);
  search_ply = 0;
  clear_search_tables();
  generate_moves(ordering);
  sort_root_moves();
  if (limits.root_move_count > 0) keep_listed_root_moves(limits);
  int legal_moves = count_legal_root_moves();
  if (legal_moves == 0)
    return {king_in_check() ? SearchOutcome::CHECKMATED : SearchOutcome::STALEMATE, 0, 0};
  reset_counters();
  iteration_depth = 1;
  expected_reply = {0, 0};
  int best = limits.max_depth > 0 ? deepen(legal_moves, reporter) : 0;
  int chosen = move_to_play();
  return {SearchOutcome::MOVE_CHOSEN, chosen, best, chosen == 0 ? expected_reply : MovePair{0, 0}};
}
