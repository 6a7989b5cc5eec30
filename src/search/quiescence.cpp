// Stand pat, then captures and queen promotions pruned by a delta margin and
// by static exchange.
#include "search/quiescence.h"

#include <algorithm>
#include <cstdlib>

#include "board/captures.h"
#include "board/make_move.h"
#include "board/see.h"
#include "eval/evaluate.h"
#include "search/move_ordering.h"
#include "search/move_picker.h"
#include "search/search_context.h"
#include "search/time_manager.h"

namespace {

// Below this depth a node that is not in check stands pat.
constexpr int QUIESCENCE_DEPTH_LIMIT = -6;
constexpr int DELTA_MARGIN = 150;
constexpr int EXCHANGE_THRESHOLD = 250;

// Capturing a piece of this type cannot lift the score to alpha, even by a margin.
inline bool below_delta(int victim, int static_eval, int alpha) {
  return static_eval + piece_value[victim] + DELTA_MARGIN < alpha;
}

// Delta pruning: the cheapest victim type whose capture may still reach alpha
// when the node prunes; KING when no capture can. Most often a pawn can; past
// that, the values rise with the piece type, so the types below the margin are
// the first ones and are counted without a branch on where the count stops.
static_assert(PAWN_VALUE <= KNIGHT_VALUE && KNIGHT_VALUE <= BISHOP_VALUE &&
              BISHOP_VALUE <= ROOK_VALUE && ROOK_VALUE <= QUEEN_VALUE);
int lowest_useful_victim(bool prune, int static_eval, int alpha) {
  const int short_of_alpha = alpha - static_eval - DELTA_MARGIN;
  if (!prune || !below_delta(PAWN, static_eval, alpha)) return PAWN;
  return KNIGHT + (KNIGHT_VALUE < short_of_alpha) + (BISHOP_VALUE < short_of_alpha) +
         (ROOK_VALUE < short_of_alpha) + (QUEEN_VALUE < short_of_alpha);
}

// A capture by a piece worth clearly more than its victim that loses material by
// exchange. A plain capture's victim is the piece type the list wrote for it.
[[gnu::always_inline]] inline bool loses_exchange(const Move& m) {
  return coarse_value[std::abs(pos.board[m.from])] - EXCHANGE_THRESHOLD >
             coarse_value[m.captured] &&
         exchange_loses(m.from, m.to);
}

}  // namespace

int quiescence(int alpha, int beta, int depth, CheckState check_state) {
  ++search.qnodes;
  // The per-ply tables end here, however long the line in check went.
  if (pos.search_ply >= MAX_PLY - 1) return evaluate(alpha, beta);
  if (depth < QUIESCENCE_DEPTH_LIMIT && search.iteration_depth >= search.max_depth - 1)
    return evaluate(alpha, beta);
  if ((search.nodes & (POLL_INTERVAL - 1)) == 0 && search_poll(POLL_QUIESCENCE)) return beta;

  int static_eval = evaluate(alpha, beta);
  int in_check = check_state == CHECK_UNKNOWN ? king_in_check() : check_state;
  if (!in_check && (depth < QUIESCENCE_DEPTH_LIMIT || static_eval >= beta)) return static_eval;
  if (static_eval >= alpha) alpha = static_eval;

  const int ply = pos.search_ply;
  search.ordering.pv_table[ply][0].from = 0;
  bool endgame = pos.piece_count[WHITE] <= 1 || pos.piece_count[BLACK] <= 1 ||
                 pos.pawn_count[WHITE] <= 1 || pos.pawn_count[BLACK] <= 1;
  bool prune = !in_check && !endgame;
  // The captures the delta margin already rules out are not generated: alpha
  // only rises, so they would never be made. The rest keep their order, and
  // with it the order they are picked in.
  const int lowest_victim = lowest_useful_victim(prune, static_eval, alpha);
  // Not even a queen taken lifts the score to alpha, and nothing promotes:
  // the list would be empty.
  if (lowest_victim > QUEEN && !mover_pawn_on_seventh()) return alpha;
  generate_captures(search.ordering, lowest_victim);
  // Each child probes its evaluation cache slot right after its move is made,
  // too soon for a prefetch issued then: the slots of the whole list are asked
  // for now, as the picker writes the list's keys.
  const CaptureKeys keys;
  MovePicker<PickerList::CAPTURES> picker(
      [&](const Move& m) { eval_cache_prefetch(keys.after(m)); });
  int order_score;  // plays no part here
  for (int i; (i = picker.next(order_score)) >= 0;) {
    const Move& m = pos.move_stack[i];
    if (prune && m.promotion == 0 &&
        (below_delta(m.captured, static_eval, alpha) || loses_exchange(m)))
      continue;
    int from = m.from, to = m.to;
    MoveVerdict verdict = judge_move(m, in_check);
    if (!verdict.safe) continue;
    make_move(i);
    int v = -quiescence(-beta, -alpha, depth - 1, check_state_of(verdict.gives_check));
    unmake_move();
    if (v >= beta) return beta;
    if (v > alpha) {
      alpha = v;
      save_pv(ply, from, to);
    }
  }
  return alpha;
}
