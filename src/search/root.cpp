// Iterative deepening over the root list, which is generated and sorted once;
// entry 0 is always the best move so far.
#include "search/root.h"

#include <algorithm>
#include <cstring>

#include "board/make_move.h"
#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/search_context.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "search/tt.h"

namespace {

// The reply the best lines of this thread expect after entry 0 of its root list.
thread_local constinit MovePair expected_reply{};

void clear_search_tables() {
  std::memset(search.ordering.mate_killer, 0, sizeof search.ordering.mate_killer);
  std::memset(search.ordering.killer1, 0, sizeof search.ordering.killer1);
  std::memset(search.ordering.killer2, 0, sizeof search.ordering.killer2);
  std::memset(search.ordering.history, 0, sizeof search.ordering.history);
  search.history_max = 0;
}

void reset_counters() {
  search.nodes = search.qnodes = search.null_tried = search.null_cutoffs = search.tt_probes =
      search.tt_hits = 0;
  eval_counters.short_evals = eval_counters.full_evals = 0;
}

// The root list starts at entry 0 of the move stack.
inline int root_count() { return pos.first_move[1]; }

// Exchange sort by ordering score, best first.
void sort_root_moves() {
  for (int i = 1; i < root_count(); ++i)
    for (int j = 0; j < i; ++j)
      if (pos.move_stack[i].score > pos.move_stack[j].score) {
        Move swap = pos.move_stack[i];
        pos.move_stack[i] = pos.move_stack[j];
        pos.move_stack[j] = swap;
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
  int v = -alpha_beta(-beta, -alpha, search.iteration_depth - 1, 1, CHECK_UNKNOWN);
  unmake_move();
  return v;
}

void move_to_front(int j) {
  Move chosen = pos.move_stack[j];
  for (int k = j; k > 0; --k) pos.move_stack[k] = pos.move_stack[k - 1];
  pos.move_stack[0] = chosen;
}

long elapsed_ms() { return static_cast<long>(clock_ms() - search_start_ms); }

void new_best_line(int j, int score, SearchReporter& reporter) {
  save_pv(0, pos.move_stack[j].from, pos.move_stack[j].to);
  // A line that the stop or the depth limit cut after its first move keeps
  // the reply an earlier line of the same best move expected.
  const MovePair* pv = search.ordering.pv_table[0];
  if (j != 0 || pv[1].from != 0) expected_reply = pv[1];
  if (search.iteration_depth < 6) return;
  Thinking line;
  line.depth = search.iteration_depth;
  line.score = score;
  const NodeCounts helpers = helper_node_counts();
  line.nodes = search.nodes + helpers.nodes;
  line.qnodes = search.qnodes + helpers.qnodes;
  line.elapsed_ms = elapsed_ms();
  line.stopping = stop_search != 0;
  std::copy(pv, pv + MAX_PLY + 1, line.pv);
  reporter.thinking(line);
}

// When the best move has stayed the same and takes back the rook or queen the
// opponent just took, deep iterations are not worth their time.
bool easy_recapture(int stable_best_move) {
  if (!stable_best_move || search.iteration_depth <= 7 || pos.game_ply < 1) return false;
  int captured = pos.move_stack[0].captured;
  return captured >= ROOK && pos.undo_stack[pos.game_ply - 1].captured == captured;
}

// Only the listed root moves stay in the list, in their order.
void keep_listed_root_moves(const SearchLimits& limits) {
  int kept = 0;
  for (int j = 0; j < root_count(); ++j)
    for (int k = 0; k < limits.root_move_count; ++k) {
      const Move& listed = limits.root_moves[k];
      if (pos.move_stack[j].from == listed.from && pos.move_stack[j].to == listed.to &&
          pos.move_stack[j].promotion == listed.promotion) {
        pos.move_stack[kept++] = pos.move_stack[j];
        break;
      }
    }
  pos.first_move[1] = kept;
}

// The iterations; returns the root alpha at the moment the search ends.
int deepen(int legal_moves, SearchReporter& reporter) {
  int best = 0;
  int stable_best_move = 1;
  for (; search.iteration_depth <= search.max_depth; ++search.iteration_depth) {
    if (search.helper_index == 0) {
      if (!time_for_another_iteration(easy_recapture(stable_best_move))) return best;
    } else {
      search.iteration_depth = helper_iteration_depth(search.iteration_depth, search.max_depth);
    }
    IterationMark running(search.iteration_depth);
    int alpha = search.iteration_depth == 1 ? -MATE_SCORE : best - 100;
    int beta = search.iteration_depth == 1 ? MATE_SCORE : best;
    for (int j = 0; j < root_count(); ++j) {
      if (stop_search) return alpha;
      search.ordering.pv_table[0][0].from = 0;
      reporter.root_move_started(search.iteration_depth, j);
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
        if (search.iteration_depth >= 5 && legal_moves == 1) return alpha;
      } else if (v > alpha) {
        int old = alpha;
        alpha = v;
        int w = search_root_move(j, v, MATE_SCORE);
        if (w > old) {
          alpha = w;
          beta = w + 1;
          new_best_line(j, w, reporter);
          move_to_front(j);
          if (search.iteration_depth >= 3) stable_best_move = 0;
        } else {
          beta = MATE_SCORE;
        }
      }
    }
    best = alpha;
    // A search stopped in its last root move has not completed the iteration.
    if (search.helper_index != 0 && !stop_search)
      helper_iteration_done(search.iteration_depth, search.max_depth,
                            {pos.move_stack[0], expected_reply, best});
  }
  return best;
}

// The deepest iteration a helper completed, when it goes beyond the main
// thread's: its move goes to the front of the root list, with the reply it
// expects; returns its score.
int take_deeper_helper_result(int best, bool stopped) {
  const CompletedIteration deepest = deepest_helper_iteration();
  if (deepest.depth < search.iteration_depth || (deepest.depth == search.iteration_depth && !stopped))
    return best;
  for (int j = 0; j < root_count(); ++j) {
    const Move& m = pos.move_stack[j];
    if (m.from == deepest.result.best.from && m.to == deepest.result.best.to &&
        m.promotion == deepest.result.best.promotion) {
      move_to_front(j);
      expected_reply = deepest.result.reply;
      return deepest.result.score;
    }
  }
  return best;
}

// Entry 0, unless it was never searched and leaves the king attacked.
int move_to_play() {
  int j = 0;
  while (!legal_root_move(j)) ++j;
  return j;
}

// A helper thread's search of the root the main thread has set up, copied to
// its own position: the same iterations, without the clock or a reporter,
// until the main thread stops it or it reaches the depth limit.
void helper_search(int legal_moves, int max_depth) {
  class Silent final : public SearchReporter {
    void thinking(const Thinking&) override {}
    void root_move_started(int, int) override {}
    bool should_stop(PollPoint) override { return false; }
  } silent;
  clear_search_tables();
  reset_counters();
  // Every other helper starts an iteration ahead, so that the threads are
  // not all at the same depth.
  search.iteration_depth = 1 + search.helper_index % 2;
  search.max_depth = max_depth;
  expected_reply = {0, 0};
  deepen(legal_moves, silent);
}

}  // namespace

SearchResult root_search(const SearchLimits& limits, SearchReporter& reporter) {
  // A game this long has no room left on the undo stack for another move.
  if (game_history_full()) return {SearchOutcome::GAME_HISTORY_FULL, 0, 0};
  start_search_clock(limits, reporter);
  pos.search_ply = 0;
  clear_search_tables();
  generate_moves(search.ordering);
  sort_root_moves();
  if (limits.root_move_count > 0) keep_listed_root_moves(limits);
  int legal_moves = count_legal_root_moves();
  if (legal_moves == 0)
    return {king_in_check() ? SearchOutcome::CHECKMATED : SearchOutcome::STALEMATE, 0, 0};
  reset_counters();
  search.iteration_depth = 1;
  expected_reply = {0, 0};
  int best = 0;
  if (limits.max_depth > 0) {
    bool stopped;
    {
      SearchHelpers helpers(helper_search, legal_moves, reporter);
      best = deepen(legal_moves, reporter);
      stopped = stop_search != 0;
    }
    best = take_deeper_helper_result(best, stopped);
  }
  int chosen = move_to_play();
  return {SearchOutcome::MOVE_CHOSEN, chosen, best, chosen == 0 ? expected_reply : MovePair{0, 0}};
}

SearchStatistics search_statistics() {
  SearchStatistics s;
  s.tt_stores = search.tt_stores;
  s.tt_probes = search.tt_probes;
  s.tt_hits = search.tt_hits;
  const NodeCounts helpers = helper_node_counts();
  s.nodes = search.nodes + helpers.nodes;
  s.qnodes = search.qnodes + helpers.qnodes;
  s.short_evals = eval_counters.short_evals;
  s.full_evals = eval_counters.full_evals;
  s.null_tried = search.null_tried;
  s.null_cutoffs = search.null_cutoffs;
  s.elapsed_ms = elapsed_ms();
  return s;
}
