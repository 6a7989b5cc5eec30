// The evaluation driver: lazy exit, cache, board scan, the middlegame and
// endgame paths, and the material-level terms added after the pieces.
#include "eval/evaluate.h"

#include <algorithm>

#include "eval/endgames.h"
#include "eval/king.h"
#include "eval/pawns.h"
#include "eval/pieces.h"

thread_local constinit EvalCounters eval_counters{};

static_assert((EVAL_CACHE_ENTRIES & (EVAL_CACHE_ENTRIES - 1)) == 0,
              "the cache slot is a mask of the key");

namespace {

// The side to move's material edge and each side's non-pawn material: they
// choose the path and the lazy exit, and reach the working data only when a
// full evaluation follows.
struct Balances {
  int material_balance;
  PerSide<int> non_pawn_material;
  void fill(EvalState& e) const {
    e.material_balance = material_balance;
    e.non_pawn_material = non_pawn_material;
  }
};

// The term groups are kept only for the developer tool and the tests, which
// ask through the form of evaluate that leaves the working data: the search's
// evaluations (GROUPS false) skip their bookkeeping, which changes no score.
template <bool GROUPS>
void close_group(EvalState& e, int group) {
  if constexpr (GROUPS) {
    e.group_score[WHITE][group] += e.white_score - e.group_base[WHITE];
    e.group_score[BLACK][group] += e.black_score - e.group_base[BLACK];
    e.group_base[WHITE] = e.white_score;
    e.group_base[BLACK] = e.black_score;
  }
}

// Clears the working data that the terms add to or record into.
template <bool GROUPS>
void board_scan(EvalState& e) {
  for (Side s : BOTH_SIDES) {
    for (int t = 0; t < 7; t++) e.type_count[s][t] = 0;
    if constexpr (GROUPS) {
      for (int g = 0; g < EVAL_GROUP_COUNT; g++) e.group_score[s][g] = 0;
      e.group_base[s] = 0;
    }
    e.development_count[s] = 0;
    e.bishop_colour[s] = BISHOP_COLOUR_UNSET;
    e.first_knight[s] = e.last_knight[s] = e.first_rook[s] = e.last_rook[s] = e.last_queen[s] = 0;
  }
  e.white_score = e.black_score = 0;
}

// A side has no more than two pieces of a piece type in nearly every position,
// and few pawns whose terms read the pieces. The first and second piece are
// scored apart, each behind a test of its own that mostly goes the same way
// from one evaluation to the next, where the end test of one loop would come
// after one piece in some evaluations and after two in others. Any more follow
// in the loop; the squares keep their order.
template <typename Term>
int score_piece_type(EvalState& e, std::uint64_t pieces, Term term) {
  if (pieces == 0) return 0;
  int sum = term(e, square_of_bit(std::countr_zero(pieces)));
  pieces &= pieces - 1;
  if (pieces == 0) return sum;
  sum += term(e, square_of_bit(std::countr_zero(pieces)));
  for_each_square(pieces & (pieces - 1), [&](int sq) { sum += term(e, sq); });
  return sum;
}

// The side's terms of a piece type, in the middlegame or the endgame form.
template <Side S, int ENDGAME>
int score_type(EvalState& e, std::uint64_t pieces, int (*middlegame)(EvalState&, int, Side),
               int (*endgame)(EvalState&, int, Side)) {
  return score_piece_type(e, pieces, [=](EvalState& state, int sq) {
    return ENDGAME ? endgame(state, sq, S) : middlegame(state, sq, S);
  });
}

// Adds the terms of the side's pieces to its score, type by type: the sums do not
// depend on the order, and within a type the squares keep their order for the
// steps that remember the first and last of them. A legal position has one
// king a side, on its known square. A pawn's term here is the part that reads
// the pieces; its shape is among the pawn-structure terms.
template <Side S, int ENDGAME, bool GROUPS>
void score_list(EvalState& e) {
  const int pawns = e.pawn_structure_terms[S] +
                    score_type<S, ENDGAME>(e, pieces_of_type(S, PAWN) & e.piece_dependent_pawns,
                                           pawn_list_term_middlegame, pawn_list_term_endgame);
  const int pieces =
      score_type<S, ENDGAME>(e, pieces_of_type(S, KNIGHT), knight_term_middlegame,
                             knight_term_endgame) +
      score_type<S, ENDGAME>(e, pieces_of_type(S, BISHOP), bishop_term_middlegame,
                             bishop_term_endgame) +
      score_type<S, ENDGAME>(e, pieces_of_type(S, ROOK), rook_term_middlegame, rook_term_endgame) +
      score_type<S, ENDGAME>(e, pieces_of_type(S, QUEEN), queen_term_middlegame,
                             queen_term_endgame);
  const int king = ENDGAME ? king_term_endgame(pos.king_square[S])
                           : king_term_middlegame(pos.king_square[S]);
  const int sum = pawns + pieces + king;
  if (S == WHITE) e.white_score += sum;
  else e.black_score += sum;
  if constexpr (GROUPS) {
    int* group = e.group_score[S];
    group[EVAL_GROUP_PAWNS] += pawns;
    group[EVAL_GROUP_PIECES] += pieces;
    group[EVAL_GROUP_KING] += king;
    e.group_base[S] += sum;
  }
}

int minor_difference(const EvalState& e) {
  return e.type_count[WHITE][KNIGHT] + e.type_count[WHITE][BISHOP] - e.type_count[BLACK][KNIGHT] -
         e.type_count[BLACK][BISHOP];
}

// Bonus for the side ahead in non-pawn material, or in minor pieces; the rows
// are d thresholds with their bonuses, then the minor-piece bonus.
void piece_balance(EvalState& e, const int (*rows)[2], int row_count, int minor_bonus) {
  int d = e.non_pawn_material[WHITE] - e.non_pawn_material[BLACK];
  for (int i = 0; i < row_count; i++) {
    if (d >= rows[i][0]) { e.white_score += rows[i][1]; return; }
    if (d <= -rows[i][0]) { e.black_score += rows[i][1]; return; }
  }
  int m = minor_difference(e);
  if (m >= 2) e.white_score += minor_bonus;
  else if (m <= -2) e.black_score += minor_bonus;
}

// The side ahead by two pawns' worth is pushed to trade pieces.
void trade_bonus(EvalState& e) {
  const int cost = 8 * (pos.piece_count[WHITE] + pos.piece_count[BLACK]);
  const int lead = pos.material[WHITE] - pos.material[BLACK];
  e.white_score -= only_if(lead >= 2 * PAWN_VALUE, cost);
  e.black_score -= only_if(lead <= -2 * PAWN_VALUE, cost);
}

int combine_and_store(const EvalState& e) {
  int positional = e.white_score - e.black_score;
  int result = e.material_balance + (pos.side_to_move == WHITE ? positional : -positional);
  eval_cache_store(result, pos.side_to_move);
  return result;
}

// The full evaluation of a middlegame position, every term, for the calls
// that neither the lazy exit nor the cache answer. Out of line, so that
// those quicker answers, most calls, save fewer registers.
template <bool GROUPS>
[[gnu::noinline]] int full_middlegame(EvalState& e) {
  static constexpr int BALANCE_ROWS[3][2] = {{520, 160}, {320, 80}, {190, 50}};
  board_scan<GROUPS>(e);
  score_pawn_structure(e, 0);
  eval_counters.full_evals++;
  if (e.non_pawn_material[WHITE] >= OPENING_MATERIAL ||
      e.non_pawn_material[BLACK] >= OPENING_MATERIAL) {
    e.white_score += opening_terms(e, WHITE);
    e.black_score += opening_terms(e, BLACK);
  }
  const PerSide<int> shelter = king_shelters(e);
  e.white_score += shelter[WHITE];
  e.black_score += shelter[BLACK];
  close_group<GROUPS>(e, EVAL_GROUP_KING);
  score_list<WHITE, 0, GROUPS>(e);
  score_list<BLACK, 0, GROUPS>(e);
  piece_balance(e, BALANCE_ROWS, 3, 50);
  close_group<GROUPS>(e, EVAL_GROUP_EXTRAS);
  e.white_score += knight_outposts(e, WHITE) + pawn_count_adjust_middlegame(e, WHITE) +
                 rook_queen_cooperation(e, WHITE);
  e.black_score += knight_outposts(e, BLACK) + pawn_count_adjust_middlegame(e, BLACK) +
                 rook_queen_cooperation(e, BLACK);
  close_group<GROUPS>(e, EVAL_GROUP_PIECES);
  trade_bonus(e);
  close_group<GROUPS>(e, EVAL_GROUP_EXTRAS);
  return combine_and_store(e);
}

// The lazy exit: the material edge alone lies beyond the window by the margin.
// Both ends of the window are one test, of the sign bits of the room left at
// each end: apart they are two hard-to-foresee branches instead of one (with
// the endgame test below, 2.9 % of bench wall time, 21 alternating pairs). No
// score comes near the ends of int.
bool beyond_margin(int balance, int alpha, int beta, int margin) {
  return ((balance - (alpha - margin)) | (beta + margin - balance)) < 0;
}

// The cache's answer for this position, if the slot holds it: one test of the
// whole slot against the key and side. A cleared slot holds side 0, which is
// no side to move, so it never answers.
bool cached_score(int& score) {
  const EvalCacheEntry& entry = eval_cache_slot();
  const std::uint64_t data = shared_load(entry.data);
  const std::uint64_t key = shared_load(entry.key_check) ^ data;
  const std::int32_t side = static_cast<std::int32_t>(data >> 32);
  const std::uint64_t other_side = static_cast<std::uint32_t>(side ^ pos.side_to_move);
  score = static_cast<std::int32_t>(data);
  return ((key ^ pos.position_key) | other_side) == 0;
}

template <bool GROUPS>
int middlegame(EvalState& e, int alpha, int beta, const Balances& b) {
  // Short of opening material, either side: the smaller of the two tells.
  const bool short_of_opening =
      std::min(b.non_pawn_material[WHITE], b.non_pawn_material[BLACK]) < OPENING_MATERIAL;
  const int margin = short_of_opening ? LAZY_MARGIN_WIDE : LAZY_MARGIN_NARROW;
  if (beyond_margin(b.material_balance, alpha, beta, margin)) {
    eval_counters.short_evals++;
    return b.material_balance;
  }
  int cached;
  if (cached_score(cached)) return cached;
  b.fill(e);
  return full_middlegame<GROUPS>(e);
}

int has_mating_material(const Balances& b, Side s) {
  return pos.pawn_count[s] > 0 ||
         (b.non_pawn_material[s] >= ROOK_VALUE && b.non_pawn_material[s] != 2 * KNIGHT_VALUE);
}

int material_pair(int a, int b) {
  return (pos.material[WHITE] == a && pos.material[BLACK] == b) ||
         (pos.material[WHITE] == b && pos.material[BLACK] == a);
}

// The dedicated routines for a few material configurations; NO_DEDICATED_ROUTINE when
// none applies, after noting whether the board has no pawns or only pawns.
constexpr int NO_DEDICATED_ROUTINE = 1 << 30;

int dedicated_endgame(EvalState& e) {
  e.no_pawns = e.pawn_ending = 0;
  if (pos.pawn_count[WHITE] == 0 && pos.pawn_count[BLACK] == 0) {
    int total = pos.material[WHITE] + pos.material[BLACK];
    if (e.material_balance == total || e.material_balance == -total)
      return total == BISHOP_VALUE + KNIGHT_VALUE ? mate_bishop_knight() : mate_bare_king();
    if (pos.piece_count[WHITE] == 1 && pos.piece_count[BLACK] == 1) return one_piece_each();
    e.no_pawns = 1;
  } else if (pos.piece_count[WHITE] == 0 && pos.piece_count[BLACK] == 0) {
    if (pos.pawn_count[WHITE] + pos.pawn_count[BLACK] == 1) return king_pawn_king();
    e.pawn_ending = 1;
  }
  if (material_pair(BISHOP_VALUE + PAWN_VALUE, 0)) return bishop_pawn_king();
  if (material_pair(BISHOP_VALUE + PAWN_VALUE, BISHOP_VALUE)) return bishop_pawn_bishop();
  if (material_pair(QUEEN_VALUE, PAWN_VALUE)) return queen_pawn();
  return NO_DEDICATED_ROUTINE;
}

int in_range(int value, int low, int high) { return value >= low && value <= high; }

// Without pawns, most small material edges cannot be converted.
int hard_to_win_without_pawns() {
  const int w = pos.material[WHITE], b = pos.material[BLACK];
  constexpr int ROOK_AND_BISHOP = ROOK_VALUE + BISHOP_VALUE;
  constexpr int TWO_BISHOPS = 2 * BISHOP_VALUE;
  constexpr int BISHOP_AND_KNIGHT = BISHOP_VALUE + KNIGHT_VALUE;
  return (in_range(w, ROOK_VALUE, ROOK_AND_BISHOP) && in_range(b, ROOK_VALUE, ROOK_AND_BISHOP)) ||
         (w == TWO_BISHOPS && in_range(b, KNIGHT_VALUE + 1, TWO_BISHOPS)) ||
         (b == TWO_BISHOPS && in_range(w, KNIGHT_VALUE + 1, TWO_BISHOPS)) ||
         (w == BISHOP_AND_KNIGHT && in_range(b, KNIGHT_VALUE, TWO_BISHOPS)) ||
         (b == BISHOP_AND_KNIGHT && in_range(w, KNIGHT_VALUE, TWO_BISHOPS));
}

void pawn_race(EvalState& e) {
  if (e.unstoppable_count[WHITE] > 0 && e.fastest_unstoppable[WHITE] < e.fastest_unstoppable[BLACK])
    e.white_score += 600 - 60 * e.fastest_unstoppable[WHITE];
  if (e.unstoppable_count[BLACK] > 0 && e.fastest_unstoppable[BLACK] < e.fastest_unstoppable[WHITE])
    e.black_score += 600 - 60 * e.fastest_unstoppable[BLACK];
}

// A side's own pawns in the endgame: the majority in a pawn ending, otherwise
// the lack of them.
int pawn_term(const EvalState& e, Side s) {
  if (e.pawn_ending) return pos.pawn_count[s] > pos.pawn_count[-s] ? 90 : 0;
  return pos.pawn_count[s] == 1 ? -50 : pos.pawn_count[s] == 0 ? -100 : 0;
}

int bishop_pair(const EvalState& e, Side s) {
  if (e.type_count[s][BISHOP] < 2) return 0;
  int knights = e.type_count[-s][KNIGHT], bishops = e.type_count[-s][BISHOP];
  if (knights == 0 && bishops == 0) return 80;
  if (bishops == 0) return 60;
  return 40;
}

// Endgame terms added after both lists; groups as the developer tool shows them.
template <bool GROUPS>
void endgame_extras(EvalState& e, const PerSide<int>& mating) {
  static constexpr int BALANCE_ROWS[2][2] = {{320, 50}, {190, 20}};
  e.white_score += 10 * pos.pawn_count[WHITE];
  e.black_score += 10 * pos.pawn_count[BLACK];
  if (e.no_pawns && hard_to_win_without_pawns()) e.material_balance /= 4;
  piece_balance(e, BALANCE_ROWS, 2, 30);
  if (e.type_count[WHITE][QUEEN] > 0 && e.type_count[BLACK][QUEEN] == 0) e.white_score += 30;
  if (e.type_count[BLACK][QUEEN] > 0 && e.type_count[WHITE][QUEEN] == 0) e.black_score += 30;
  pawn_race(e);
  close_group<GROUPS>(e, EVAL_GROUP_EXTRAS);
  if (pos.pawn_count[WHITE] > 3 || pos.pawn_count[BLACK] > 3) {
    e.white_score += knight_outposts(e, WHITE);
    e.black_score += knight_outposts(e, BLACK);
  }
  if (e.non_pawn_material[WHITE] == BISHOP_VALUE && e.non_pawn_material[BLACK] == BISHOP_VALUE &&
      e.bishop_colour[WHITE] != e.bishop_colour[BLACK])
    e.material_balance /= 2;
  e.white_score += pawn_count_adjust_endgame(e, WHITE);
  e.black_score += pawn_count_adjust_endgame(e, BLACK);
  close_group<GROUPS>(e, EVAL_GROUP_PIECES);
  e.white_score += pawn_term(e, WHITE) + bishop_pair(e, WHITE);
  e.black_score += pawn_term(e, BLACK) + bishop_pair(e, BLACK);
  trade_bonus(e);
  e.white_score += mating[WHITE] ? 100 : -50;
  e.black_score += mating[BLACK] ? 100 : -50;
  close_group<GROUPS>(e, EVAL_GROUP_EXTRAS);
}

template <bool GROUPS>
[[gnu::noinline]] int full_endgame(EvalState& e, const PerSide<int>& mating) {
  int dedicated = dedicated_endgame(e);
  if (dedicated != NO_DEDICATED_ROUTINE) return dedicated;
  board_scan<GROUPS>(e);
  for (Side s : BOTH_SIDES) {
    e.fastest_unstoppable[s] = 8;
    e.unstoppable_count[s] = 0;
  }
  score_pawn_structure(e, 1);
  eval_counters.full_evals++;
  score_list<WHITE, 1, GROUPS>(e);
  score_list<BLACK, 1, GROUPS>(e);
  endgame_extras<GROUPS>(e, mating);
  return combine_and_store(e);
}

template <bool GROUPS>
int endgame(EvalState& e, int alpha, int beta, const Balances& b) {
  const PerSide<int> mating = {{has_mating_material(b, WHITE), has_mating_material(b, BLACK)}};
  if (!mating[WHITE] && !mating[BLACK]) return 0;
  if (beyond_margin(b.material_balance, alpha, beta, LAZY_MARGIN_WIDE)) {
    eval_counters.short_evals++;
    return b.material_balance;
  }
  int cached;
  if (cached_score(cached)) return cached;
  b.fill(e);
  return full_endgame<GROUPS>(e, mating);
}

template <bool GROUPS>
int evaluate_with(int alpha, int beta, EvalState& e) {
  const Balances b = {pos.side_to_move * (pos.material[WHITE] - pos.material[BLACK]),
                      {{pos.material[WHITE] - PAWN_VALUE * pos.pawn_count[WHITE],
                        pos.material[BLACK] - PAWN_VALUE * pos.pawn_count[BLACK]}}};
  // Both sides down to endgame material: one test of both differences' sign
  // bits, one branch instead of two (see beyond_margin).
  if (((b.non_pawn_material[WHITE] - ENDGAME_MATERIAL - 1) &
       (b.non_pawn_material[BLACK] - ENDGAME_MATERIAL - 1)) < 0)
    return endgame<GROUPS>(e, alpha, beta, b);
  return middlegame<GROUPS>(e, alpha, beta, b);
}

}  // namespace

int evaluate(int alpha, int beta) {
  EvalState e;
  return evaluate_with<false>(alpha, beta, e);
}

int evaluate(int alpha, int beta, EvalState& e) { return evaluate_with<true>(alpha, beta, e); }

int eval_cache_probe() {
  int score;
  return cached_score(score) ? score : EVAL_CACHE_MISS;
}

void eval_cache_store(int score, Side side) {
  EvalCacheEntry& entry = eval_cache_slot();
  const std::uint64_t data =
      static_cast<std::uint32_t>(score) | std::uint64_t{static_cast<std::uint32_t>(side)} << 32;
  shared_store(entry.key_check, pos.position_key ^ data);
  shared_store(entry.data, data);
}
