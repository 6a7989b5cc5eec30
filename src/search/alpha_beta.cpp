// Negamax alpha-beta with principal-variation windows, null move, razoring,
// futility pruning, reductions and extensions.
#include "search/alpha_beta.h"

#include <algorithm>
#include <cstdint>

#include "board/make_move.h"
#include "eval/evaluate.h"
#include "search/move_picker.h"
#include "search/search_context.h"
#include "search/quiescence.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "search/tt.h"

thread_local constinit SearchContext search{};

namespace {

// Passing the move changes the key without a move on the undo stack.
constexpr std::uint64_t NULL_MOVE_KEY = 0xDEADBEEF;
constexpr int HISTORY_LIMIT = 80000;

inline bool pieces_over(int n) { return pos.piece_count[WHITE] > n && pos.piece_count[BLACK] > n; }

// The position occurred before since the last capture or pawn move, in the
// search or in the game before the root. Only every other ply can hold it:
// every move changes the key by the side change, a pass does not (it changes
// the side to move by a key of its own, without a ply), so a key equal to the
// current one lies an even number of moves back.
bool repeated() {
  std::uint32_t low = key_low(pos.position_key);
  std::uint32_t high = key_high(pos.position_key);
  const int oldest = std::max(0, pos.game_ply - pos.halfmove_clock);
  for (int i = pos.game_ply - 2; i >= oldest; i -= 2)
    if (static_cast<std::uint32_t>(pos.undo_stack[i].key_low) == low &&
        static_cast<std::uint32_t>(pos.undo_stack[i].key_high) == high)
      return true;
  return false;
}

// The score alpha_beta gives the current node: with no depth left it goes to
// quiescence at once, without the larger function's entry.
inline int search_node(int alpha, int beta, int depth, int null_allowed, CheckState check_state) {
  if (depth > 0) return alpha_beta(alpha, beta, depth, null_allowed, check_state);
  search.ordering.pv_table[pos.search_ply][0].from = 0;
  return quiescence(alpha, beta, depth, check_state);
}

// The opponent's reply to a pass, searched at the same ply and sharing its slots.
int null_move_reply(int alpha, int beta, int depth) {
  int saved_ep = pos.ep_square;
  pos.side_to_move = -pos.side_to_move;
  pos.ep_square = 0;
  pos.position_key ^= NULL_MOVE_KEY;
  ++pos.halfmove_clock;
  int v = -search_node(-beta, -alpha, depth, 0, NOT_IN_CHECK);
  --pos.halfmove_clock;
  pos.position_key ^= NULL_MOVE_KEY;
  pos.ep_square = saved_ep;
  pos.side_to_move = -pos.side_to_move;
  return v;
}

// Null move; deep fail highs are verified by a reduced search of the position
// itself. Returns 1 with the node's score in result when the node fails high.
int null_move_cutoff(int alpha, int beta, int depth, int& result, int& mate_threat) {
  ++search.null_tried;
  int r = 3;
  if (depth > 8 && pieces_over(1)) ++r;
  if (depth > 12 && pieces_over(2)) ++r;
  MovePair saved_hash = search.ordering.hash_move;
  int v = null_move_reply(alpha, beta, depth - r);
  int cutoff = 0;
  if (v >= beta) {
    ++search.null_cutoffs;
    if (depth <= 6) {
      cutoff = 1;
    } else {
      if (v >= MATE_BOUND) v = beta;
      cutoff = alpha_beta(alpha, beta, depth - r, 0, NOT_IN_CHECK) >= beta;
    }
  } else {
    mate_threat = v < -MATE_BOUND;
  }
  search.ordering.hash_move = saved_hash;
  result = v;
  return cutoff;
}

// Recapture of an equal piece on the square where the last move captured.
bool recaptures(const Move& m) {
  if (m.captured <= PAWN || pos.game_ply < 2) return false;
  const UndoRecord& previous = pos.undo_stack[pos.game_ply - 2];
  return previous.captured > PAWN && previous.to == m.to &&
         coarse_value[previous.captured] == coarse_value[m.captured];
}

// A pawn (code) arriving on its seventh rank.
inline bool pawn_on_seventh(int code, int to) {
  return (code == PAWN && to / 10 == 8) || (code == -PAWN && to / 10 == 3);
}

// All four fields zero, tested at once.
inline bool quiet(const Move& m) {
  return (m.captured | m.promotion | m.castle | m.ep_victim) == 0;
}

// A pawn (code) moving to its sixth or seventh rank.
inline bool pawn_far_advanced(int code, int to) {
  return (code == PAWN && to >= 71) || (code == -PAWN && to <= 48);
}

// A pawn on its seventh rank, or on its sixth with no enemy pawn in front of it.
bool advanced_pawn_move(int to) {
  if (pos.board[to] == PAWN)
    return to >= 81 || (to >= 71 && pos.board[to + 9] != -PAWN && pos.board[to + 10] != -PAWN &&
                        pos.board[to + 11] != -PAWN);
  if (pos.board[to] == -PAWN)
    return to <= 38 || (to <= 48 && pos.board[to - 9] != PAWN && pos.board[to - 10] != PAWN &&
                        pos.board[to - 11] != PAWN);
  return false;
}

void reward_move(const Move& m, int depth) {
  int index = history_index(pos.board[m.from], m.from, m.to);
  int& entry = search.ordering.history[index];
  int sum = entry + depth / 4;
  if (sum >= HISTORY_LIMIT) return;
  if (sum != entry && search.journal.recording())
    search.journal.record(search.ordering.history, index, sum);
  entry = sum;
  search.history_max = std::max(search.history_max, sum);
}

void remember_killer(const Move& m, int v, int ply) {
  if (v > MATE_BOUND || v < -MATE_BOUND)
    search.ordering.mate_killer[ply] = {m.from, m.to};
  else if (m.captured == 0 && m.promotion != QUEEN) {
    search.ordering.killer2[ply] = search.ordering.killer1[ply];
    search.ordering.killer1[ply] = {m.from, m.to};
  }
}

// The move loop's state and the store.
class MoveLoop {
 public:
  MoveLoop(int alpha, int beta, int depth, bool pv_node, int in_check, int mate_threat)
      : alpha(alpha),
        beta(beta),
        depth(depth),
        in_check(in_check),
        ply(pos.search_ply),
        past_ply_limit(!pv_node &&
                       pos.search_ply + 1 >= search.iteration_depth + search.iteration_depth / 2),
        may_prune_quiet(depth < 4 && !in_check && !mate_threat && !pv_node && pieces_over(1)),
        may_reduce(depth >= 2 && !mate_threat && !in_check && !pv_node),
        check_answers(in_check ? check_answer_squares(pos.side_to_move) : 0) {}

  // Searches entry i of the move stack; true when that ends the node, with its score in result.
  [[gnu::always_inline]] bool search_move(int i, int order_score,
                                          const MovePicker<PickerList::ALL_MOVES>& picker,
                                          int& result) {
    const Move& m = pos.move_stack[i];
    // Legality, check and futility are read before the move is made: most of
    // the moves that fail them are never played.
    MoveVerdict verdict = judge_move(m, in_check, check_answers);
    if (!verdict.safe) return false;
    ++legal_count;
    CheckState gives_check = check_state_of(verdict.gives_check);
    int futile_bound = last_score + 128 * depth;
    int ext = -1;
    const bool is_quiet = quiet(m);
    if (is_quiet) {
      // A quiet move leaves the piece counts as they are: its extension is
      // known before it is made, and futility pruning needs it.
      int code = pos.board[m.from];
      ext = extension(m, gives_check, code);
      if (may_prune_quiet && ext == 0 && legal_count >= depth + 2 && futile_bound < beta &&
          best > ply + 1 - MATE_SCORE && !pawn_far_advanced(code, m.to)) {
        best = std::max(best, futile_bound);
        return false;
      }
    }
    // The next move's child is asked for now, to be in the cache once this
    // move's subtree is done.
    if (depth >= 2) {
      int next = picker.peek_next();
      if (next >= 0) tt_prefetch(key_after(pos.move_stack[next]));
    }
    make_move(i);
    // A child searched to depth 0 or less goes to quiescence, which never
    // probes the hash table: asking memory for its slot only crowds out others.
    if (depth >= 2) tt_prefetch();
    eval_cache_prefetch();
    if (ext < 0) ext = extension(m, gives_check, pos.board[m.to]);
    int new_depth = depth + ext - 1;
    if (depth < 2 && new_depth > 0) tt_prefetch();
    int v;
    if (legal_count == 1) {
      v = -search_node(-beta, -alpha, new_depth, 1, gives_check);
    } else {
      int r = ext != 0 ? -1 : reduced_depth(m, order_score);
      v = r >= 0 ? -search_node(-alpha - 1, -alpha, r, 1, gives_check) : alpha + 1;
      if (v > alpha) {
        v = -search_node(-alpha - 1, -alpha, new_depth, 1, gives_check);
        if (v > alpha && v < beta) v = -search_node(-beta, -alpha, new_depth, 1, gives_check);
      }
    }
    unmake_move();
    if (stop_search) {
      result = beta;
      return true;
    }
    last_score = v;
    if (v <= best) return false;
    best = v;
    best_move = {m.from, m.to};
    if (v <= alpha) return false;
    reward_move(m, depth);
    if (v >= beta) {
      remember_killer(m, v, ply);
      tt_store(BOUND_LOWER, depth, v, best_move);
      result = v;
      return true;
    }
    save_pv(ply, m.from, m.to);
    alpha = v;
    return false;
  }

  // The node's score once every move has been tried.
  int finish() {
    if (stop_search) return beta;
    if (legal_count == 0) return in_check ? ply - (MATE_SCORE - 1) : 0;
    int bound = best <= alpha ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
    tt_store(bound, depth, best, best_move);
    return best;
  }

 private:
  // Extension plies of move m, whose piece (code) stands on m.to once it is
  // made; asked with the recapture and the piece counts as the move leaves them.
  int extension(const Move& m, int gives_check, int code) const {
    int ext = 0;
    if (gives_check)
      ext = 1;
    else if (past_ply_limit)
      ext = 0;
    else if (recaptures(m))
      ext = 1;
    else if (pos.piece_count[WHITE] + pos.piece_count[BLACK] <= 6 && pawn_on_seventh(code, m.to))
      ext = 1;
    if (pos.piece_count[WHITE] == 0 && pos.piece_count[BLACK] == 0 && m.captured > PAWN) ext = 2;
    return ext;
  }

  // Depth of the reduced first look at a late move, once it is made, or -1
  // when it gets none.
  int reduced_depth(const Move& m, int order_score) const {
    if (!may_reduce || !pieces_over(0) || m.promotion != 0 || m.castle != NO_CASTLE ||
        m.ep_victim != 0 || order_score >= search.history_max * 60 / 100 || legal_count < 4)
      return -1;
    if (depth >= 4 && legal_count > 8 && pieces_over(2) && !advanced_pawn_move(m.to))
      return depth - 3;
    return depth - 2;
  }

  int alpha;
  const int beta;
  const int depth;
  const int in_check;
  const int ply;
  // The children lie off the principal variation and so deep that only checks extend.
  const bool past_ply_limit;
  // What the tests of each move read of the node itself, asked once.
  const bool may_prune_quiet;
  const bool may_reduce;
  // Where a piece other than the king answers the check, read once for the whole list.
  const std::uint64_t check_answers;
  int best = NO_SCORE_YET;
  MovePair best_move = {0, 0};
  int legal_count = 0;
  int last_score = 0;
};

}  // namespace

int alpha_beta(int alpha, int beta, int depth, int null_allowed, CheckState check_state) {
  // A stopped helper unwinds at once: on the way out of its deep iterations
  // every node would start its null move, verification and internal deepening
  // subtrees before it looks at the stop, and those grow with the depth.
  if (search.helper_index != 0 && stop_search) return beta;
  const int ply = pos.search_ply;
  search.ordering.pv_table[ply][0].from = 0;
  const bool pv_node = beta - alpha > 1;
  if (depth <= 0) return quiescence(alpha, beta, depth, check_state);
  ++search.nodes;
  // The per-ply tables end here, however the extensions went.
  if (ply >= MAX_PLY - 1) return evaluate(alpha, beta);
  // The depth cap. A limit of 32 plies or more stands for no depth limit: the
  // last two iterations it would allow answer with the static evaluation. A
  // lower limit N is a fixed-depth search, whose N-th iteration searches one
  // ply and then quiescence.
  if (search.max_depth >= 32) {
    if (search.iteration_depth >= search.max_depth - 1) return evaluate(alpha, beta);
  } else if (search.iteration_depth >= search.max_depth) {
    return quiescence(alpha, beta, depth, check_state);
  }
  if (repeated() || pos.halfmove_clock >= 100) return 0;

  alpha = std::max(alpha, ply - MATE_SCORE);
  int upper = std::min(beta, MATE_SCORE - 1 - ply);  // the node's working beta
  if (alpha >= upper) return alpha;
  if ((search.nodes & (POLL_INTERVAL - 1)) == 0 && search_poll(POLL_ALPHA_BETA)) return upper;

  TTResult probe = tt_probe(depth);
  if (probe.bound == BOUND_LOWER) {
    if (probe.score >= upper) return probe.score;
    alpha = std::max(alpha, probe.score);
  } else if (probe.bound == BOUND_EXACT) {
    if (alpha < probe.score && probe.score < upper) return probe.score;
  } else if (probe.bound == BOUND_UPPER) {
    if (probe.score <= alpha) return probe.score;
    if (probe.score < upper) {
      upper = probe.score;
      null_allowed = 0;
    }
  }

  int in_check = check_state == CHECK_UNKNOWN ? king_in_check() : check_state;
  int static_eval = in_check ? 0 : evaluate(alpha, upper);

  if (depth < 4 && !in_check && !pv_node && !is_mate_score(upper)) {
    int margin = upper - 16 * depth - 512;
    if (search.ordering.hash_move.from == 0 && pieces_over(0) && static_eval < margin) {
      int v = quiescence(alpha, upper, depth, NOT_IN_CHECK);
      if (v < margin) return v;
    }
    int null_margin = 50 * depth + 256;
    if (null_allowed && pieces_over(3) && static_eval >= upper + null_margin)
      return static_eval - null_margin;
  }

  int mate_threat = 0;
  if (null_allowed && depth > 1 && !pv_node && !in_check && pieces_over(0) &&
      !is_mate_score(upper) && static_eval >= upper) {
    int v;
    if (null_move_cutoff(alpha, upper, depth, v, mate_threat)) return v;
  }

  if (depth >= (pv_node ? 6 : 8) && search.ordering.hash_move.from == 0 &&
      search.ordering.hash_move.to == 0) {
    alpha_beta(alpha, upper, pv_node ? depth - 2 : depth / 2, 0, check_state_of(in_check));
    search.ordering.hash_move = search.ordering.pv_table[ply][0];
  }

  MoveLoop loop{alpha, upper, depth, pv_node, in_check, mate_threat};
  MovePicker<PickerList::ALL_MOVES> picker(depth);
  int order_score;
  for (int i; (i = picker.next(order_score)) >= 0;) {
    int result;
    if (loop.search_move(i, order_score, picker, result)) return result;
  }
  return loop.finish();
}
