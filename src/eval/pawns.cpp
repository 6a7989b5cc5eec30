// Pawn terms. Both colours share one body written in relative ranks: for Black
// every rank is read as 9 - rank, so each rear-pawn comparison keeps the white
// direction. Where the colours really differ (the candidate walk) the body asks.
#include "eval/pawns.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "board/position.h"
#include "eval/evaluate.h"

int enemy_rear_rank(const EvalState& e, Side side, int file) {
  return side == WHITE ? e.rear_pawn_rank[BLACK][file] : 9 - e.rear_pawn_rank[WHITE][file];
}

namespace {

constexpr SquareTable PAWN_PST = board_table({
     0,   0,   0,   0,   0,   0,   0,   0,
     4,   4,  12,  16,  16,  12,   4,   4,
     4,   4,  12,  16,  16,  12,   4,   4,
     2,   2,  12,  16,  16,  12,   2,   2,
     0,   0,   0,  25,  25,   0,   0,   0,
    -2,  -2,  -2,  10,  10,  -2,  -2,  -2,
     5,   5,   5, -20, -20,   5,   5,   5,
     0,   0,   0,   0,   0,   0,   0,   0,
});
constexpr SquareTable PAWN_PST_BLACK = mirrored(PAWN_PST);

// By file a..h.
constexpr int DOUBLED_PENALTY_MIDDLE[8] = {8, 8, 8, 10, 10, 8, 8, 8};
constexpr int DOUBLED_PENALTY_END[8] = {16, 16, 16, 20, 20, 16, 16, 16};
constexpr int ISOLATED_PENALTY_MIDDLE[8] = {6, 8, 8, 10, 10, 8, 8, 6};
constexpr int ISOLATED_PENALTY_END[8] = {12, 16, 16, 20, 20, 16, 16, 12};
constexpr int BACKWARD_PENALTY[8] = {4, 8, 8, 10, 10, 8, 8, 4};

// By relative rank.
constexpr int DUO_BONUS[8] = {0, 0, 0, 0, 4, 6, 8, 10};

// By the opponent's piece count (more than 7 pieces read the last row) and the
// relative rank.
constexpr int PASSED_BONUS[8][8] = {
    {0, 0, 0, 10, 100, 150, 200, 260},
    {0, 0, 0, 10, 100, 150, 200, 250},
    {0, 0, 0, 10,  80, 100, 150, 240},
    {0, 0, 0, 10,  80, 100, 150, 200},
    {0, 0, 0,  0,  60,  80, 130, 200},
    {0, 0, 0,  0,  40,  60, 100, 140},
    {0, 0, 0,  0,  40,  60, 100, 140},
    {0, 0, 0,  0,  40,  60, 100, 140},
};

// Relative rank of the side's rearmost pawn on the file; 8 when it has none.
int own_rear_rank(const EvalState& e, Side side, int file) {
  return side == WHITE ? e.rear_pawn_rank[WHITE][file] : 9 - e.rear_pawn_rank[BLACK][file];
}

// What one pawn sees of the pawn structure, in its own side's relative ranks:
// what every pawn's term reads. The rest, which most pawns never reach, is
// read by the functions below when asked.
struct PawnView {
  Side side;
  int sq;
  int file;
  int rank;     // relative rank
  int forward;  // +10 for White, -10 for Black
  int front_clear;
  int doubled;
  int isolated;
  int duo;
};

int own_pawn_on(const PawnView& p, int sq) { return pos.board[sq] == p.side * PAWN; }

// An isolated pawn has no own pawn on a file beside it, so none beside it on
// its rank either, nor diagonally behind it.
PawnView view_pawn(const EvalState& e, int sq, Side side) {
  PawnView p;
  p.side = side;
  p.sq = sq;
  p.file = file_of[sq];
  p.rank = relative_rank(sq, side);
  p.forward = 10 * side;
  const int f = p.file;
  const int r = p.rank;
  p.front_clear = enemy_rear_rank(e, side, f) < r;
  p.doubled = own_rear_rank(e, side, f) < r;
  p.isolated = own_rear_rank(e, side, f - 1) == 8 && own_rear_rank(e, side, f + 1) == 8;
  p.duo = !p.isolated && (own_pawn_on(p, sq - 1) || own_pawn_on(p, sq + 1));
  return p;
}

int backward_shape(const EvalState& e, const PawnView& p) {
  return p.rank < own_rear_rank(e, p.side, p.file - 1) &&
         p.rank < own_rear_rank(e, p.side, p.file + 1);
}

int protected_pawn(const PawnView& p) {
  return !p.isolated &&
         (own_pawn_on(p, p.sq - p.forward - 1) || own_pawn_on(p, p.sq - p.forward + 1));
}

int enemy_left(const EvalState& e, const PawnView& p) {
  return enemy_rear_rank(e, p.side, p.file - 1) > p.rank;
}
int enemy_right(const EvalState& e, const PawnView& p) {
  return enemy_rear_rank(e, p.side, p.file + 1) > p.rank;
}

// A pawn of backward shape is backward when its file is clear ahead or no own
// pawn stands diagonally in front of it.
int is_backward(const PawnView& p) {
  return p.front_clear ||
         (!own_pawn_on(p, p.sq + p.forward - 1) && !own_pawn_on(p, p.sq + p.forward + 1));
}

int pst(const PawnView& p) {
  return p.side == WHITE ? PAWN_PST[p.sq] : PAWN_PST_BLACK[p.sq];
}

int passed_bonus(const PawnView& p) {
  return PASSED_BONUS[std::min(pos.piece_count[-p.side], 7)][p.rank];
}

// A pawn's term falls in two parts: its shape, which reads the pawns alone and
// is summed with the pawn cache's pawn-structure terms for every pawn, and what a
// free file ahead adds where the pieces beside the pawns count, which only the
// pawns that reads_pieces picks take, with the list. The term is their sum.
// Each part is taken in whole into its callers, where the side is a constant.

// The shape in the middlegame: all of the term but the passed bonus.
[[gnu::always_inline]] inline int shape_middlegame(const EvalState& e, const PawnView& p) {
  const int fi = p.file - 1;
  int v = pst(p);
  int backward = 0;
  if (p.doubled) v -= DOUBLED_PENALTY_MIDDLE[fi];
  if (p.isolated) {
    v -= ISOLATED_PENALTY_MIDDLE[fi];
  } else if (p.duo) {
    v += DUO_BONUS[p.rank];
  } else if (backward_shape(e, p)) {
    backward = is_backward(p);
    if (backward) v -= BACKWARD_PENALTY[fi];
  }
  if (!p.front_clear || p.rank < 4) return v;
  if (p.isolated) v -= 8;
  if (backward) v -= 8;
  return v;
}

// The passed bonus in the middlegame, for a pawn with its file clear ahead from
// its fourth rank on: it reads the blocker and the piece count.
[[gnu::always_inline]] inline int passed_middlegame(const EvalState& e, const PawnView& p) {
  const int bonus = passed_bonus(p);
  const int left = enemy_left(e, p), right = enemy_right(e, p);
  int v = 0;
  if (!left && !right) {
    v += bonus;
    if (pos.board[p.sq + p.forward] != EMPTY) v -= bonus / 2;
    if (p.duo) {
      v += bonus / 2;
    } else if (protected_pawn(p)) {
      v += bonus / 4;
    } else if (!p.isolated) {
      v += 10;
    }
  } else if (left != right) {
    if (p.duo) {
      v += bonus / 2;
    } else if (protected_pawn(p)) {
      v += bonus / 4;
    }
  }
  return v;
}

// No square on the pawn's way is held by more enemy pawns than own pawns.
// A white pawn looks up to rank 7, a black one only down to rank 3.
int is_candidate(const PawnView& p) {
  const int last_rank = p.side == WHITE ? 7 : 6;
  const int own = p.side * PAWN;
  int x = p.sq + p.forward;
  for (int xr = p.rank + 1; xr <= last_rank; ++xr, x += p.forward) {
    const int defenders =
        (pos.board[x - p.forward - 1] == own) + (pos.board[x - p.forward + 1] == own);
    const int attackers =
        (pos.board[x + p.forward - 1] == -own) + (pos.board[x + p.forward + 1] == -own);
    if (defenders < attackers) return 0;
  }
  return 1;
}

// The first rook behind the pawn, down to its side's second rank, whatever
// stands between: from the rooks' bits on the file behind, the nearest being
// White's highest and Black's lowest.
int rook_behind(const PawnView& p) {
  constexpr std::uint64_t RANK_1_BITS = 0xff, RANK_8_BITS = RANK_1_BITS << 56;
  const int bit = bit_of_square[p.sq];
  const std::uint64_t file = FILE_A_BITS << (bit & 7);
  const std::uint64_t behind = p.side == WHITE ? file & (square_bit(p.sq) - 1) & ~RANK_1_BITS
                                               : file & ~((square_bit(p.sq) << 1) - 1) & ~RANK_8_BITS;
  const std::uint64_t rooks = (pieces_of_type(WHITE, ROOK) | pieces_of_type(BLACK, ROOK)) & behind;
  if (rooks == 0) return 0;
  const int nearest = p.side == WHITE ? 63 - std::countl_zero(rooks) : std::countr_zero(rooks);
  return (pieces_of_type(p.side, ROOK) >> nearest & 1) != 0 ? 50 : -50;
}

int blockade_cost(const PawnView& p, int bonus) {
  const int blocker = pos.board[p.sq + p.forward];
  if (blocker == EMPTY) return 0;
  const int minor_blocker = blocker == -p.side * BISHOP ||
                            (blocker == -p.side * KNIGHT && p.file != 1 && p.file != 8);
  return minor_blocker ? bonus / 2 : bonus / 3;
}

// A rook pawn, or a knight pawn, is worth more when the file next to it towards
// the centre has no pawn left.
int rook_pawn_step(const EvalState& e, const PawnView& p) {
  int file;
  if (p.file <= 2) {
    file = p.file + 1;
  } else if (p.file >= 7) {
    file = p.file - 1;
  } else {
    return 0;
  }
  return e.rear_pawn_rank[WHITE][file] == 8 && e.rear_pawn_rank[BLACK][file] == 1 ? 8 * p.rank : 0;
}

// Pawn against a bare king: count it unstoppable when the king is outside its
// square, else reward an escort by the own king.
int square_rule(EvalState& e, const PawnView& p) {
  const int promo = promotion_square(p.sq, p.side);
  const int own_king = pos.king_square[p.side];
  const int king_dist = square_distance[pos.king_square[-p.side]][promo];
  int pawn_dist = 8 - p.rank + (pos.side_to_move == -p.side);
  if (p.rank == 2 && pos.board[p.sq + p.forward] == EMPTY &&
      pos.board[p.sq + 2 * p.forward] == EMPTY) {
    --pawn_dist;
  }
  for (int x = p.sq + p.forward;; x += p.forward) {
    if (pos.board[x] != EMPTY) ++pawn_dist;
    if (x == promo) break;
  }
  if (pawn_dist < king_dist) {
    ++e.unstoppable_count[p.side];
    e.fastest_unstoppable[p.side] = std::min(e.fastest_unstoppable[p.side], pawn_dist);
    return 0;
  }
  if (square_distance[own_king][promo] <= 1 && square_distance[own_king][p.sq] <= 1 &&
      !((p.file == 1 || p.file == 8) && file_of[own_king] == p.file)) {
    return 500;
  }
  return rook_pawn_step(e, p);
}

int passed_term_endgame(EvalState& e, const PawnView& p, int bonus) {
  int v = bonus;
  const int front = p.sq + p.forward;
  if (p.duo) v += 2 * (bonus / 3);
  if (protected_pawn(p)) {
    v += 6 * p.rank;
  } else if (!p.isolated) {
    v += 10;
  }
  if (p.rank >= 4 && e.non_pawn_material[-p.side] <= ROOK_VALUE) {
    v += 8 * p.rank *
         (square_distance[pos.king_square[-p.side]][front] -
          square_distance[pos.king_square[p.side]][front]);
  }
  if (pos.piece_count[-p.side] == 0) return v + square_rule(e, p);
  v -= blockade_cost(p, bonus);
  if (p.rank >= 4) v += rook_behind(p);
  return v;
}

// A candidate's bonus is half the passed bonus of its rank, whose row the
// enemy's piece count chooses: the shape leaves it out and counts the
// candidates by rank instead, a nibble for each of the relative ranks 4..7
// (a side has at most 8 pawns), so that a remembered placement serves every
// piece count.
using CandidateCounts = std::uint16_t;

int candidate_shift(int rank) { return 4 * (rank - 4); }

// The shape in the endgame: all of the term but a passed pawn's own terms and
// a candidate's bonus.
[[gnu::always_inline]] inline int shape_endgame(const EvalState& e, const PawnView& p,
                                                CandidateCounts& candidates) {
  const int fi = p.file - 1;
  int v = pst(p);
  int backward = 0;
  if (p.doubled) v -= DOUBLED_PENALTY_END[fi];
  if (p.isolated) {
    v -= ISOLATED_PENALTY_END[fi];
  } else if (p.duo && p.rank >= 4) {
    v += DUO_BONUS[p.rank];
  } else if (backward_shape(e, p)) {
    backward = is_backward(p);
    if (backward) v -= BACKWARD_PENALTY[fi];
  }
  if (!p.front_clear) return v;
  if (p.isolated) v -= 8;
  if (backward) v -= 8;
  if ((enemy_left(e, p) || enemy_right(e, p)) && p.rank >= 4 && !backward && !p.isolated &&
      is_candidate(p))
    candidates += static_cast<CandidateCounts>(1u << candidate_shift(p.rank));
  return v;
}

// A passed pawn's own endgame terms, for a pawn with no enemy pawn ahead on
// its file or beside it: they read the kings, the blocker and the rooks.
int passed_endgame(EvalState& e, const PawnView& p) {
  return passed_term_endgame(e, p, passed_bonus(p));
}

// The bonus of the side's counted candidates for the enemy's piece count now:
// each candidate's own half bonus, as its term would add it.
int candidate_bonus(CandidateCounts counts, Side side) {
  if (counts == 0) return 0;
  const int* row = PASSED_BONUS[std::min(pos.piece_count[-side], 7)];
  int v = 0;
  for (int rank = 4; rank < 8; ++rank) v += (counts >> candidate_shift(rank) & 15) * (row[rank] / 2);
  return v;
}

// A pawn's term reads the pieces beside the pawns (the blocker, the kings, the
// rooks behind, the piece count) only when no enemy pawn stands ahead on its
// file: in the middlegame from its fourth rank on, and not when enemy pawns
// stand ahead on both files beside it; in the endgame only when none stands
// ahead beside it. Otherwise an endgame term reads the enemy's piece count at
// most, for a candidate's bonus, which the pawn-structure sums count apart.
bool reads_pieces(const EvalState& e, int sq, Side side, int endgame) {
  const int rank = relative_rank(sq, side);
  const int file = file_of[sq];
  if (enemy_rear_rank(e, side, file) >= rank || (!endgame && rank < 4)) return false;
  const bool left = enemy_rear_rank(e, side, file - 1) > rank;
  const bool right = enemy_rear_rank(e, side, file + 1) > rank;
  return endgame ? !left && !right : !(left && right);
}

// The rearmost pawn of each colour on each file, from the pawn bits of the
// file, a file at a time without a branch: White's lowest bit, Black's
// highest. An empty file gives White 64 trailing zeros, rank 9 before the
// bound, and Black 64 leading zeros, rank 0.
void find_rear_pawns(EvalState& e) {
  const std::uint64_t white = pieces_of_type(WHITE, PAWN), black = pieces_of_type(BLACK, PAWN);
  std::int8_t* white_rear = e.rear_pawn_rank[WHITE];
  std::int8_t* black_rear = e.rear_pawn_rank[BLACK];
  white_rear[0] = white_rear[9] = 8;
  black_rear[0] = black_rear[9] = 1;
  for (int f = 1; f <= 8; f++) {
    const std::uint64_t file = FILE_A_BITS << (f - 1);
    const int white_rank = (std::countr_zero(white & file) >> 3) + 1;
    const int black_rank = ((63 - std::countl_zero(black & file)) >> 3) + 1;
    white_rear[f] = static_cast<std::int8_t>(std::min(white_rank, 8));
    black_rear[f] = static_cast<std::int8_t>(std::max(black_rank, 1));
  }
}

// Slots are replaced unconditionally. An entry holds the pawns of both colours
// themselves and the phase its terms were scored in, so that it answers only
// its own placement in its own phase, and what follows from them alone: the
// rear pawn ranks, the pawn-structure terms and, in the endgame, the candidates
// whose bonus is added for the piece counts of the position at hand. Each
// entry has a cache line of its own: a probe reads the pawns at one end and
// the ranks at the other, and unaligned entries would mostly straddle two.
struct alignas(64) PawnCacheEntry {
  PerSide<std::uint64_t> pawns;
  std::uint64_t piece_dependent;
  PerSide<int> structure;
  PerSide<std::int8_t[10]> rear_pawn_rank;
  std::uint32_t context;  // 0 in an unused slot
  // Endgame only: the pawn-structure sums leave the candidates' bonus out.
  PerSide<CandidateCounts> candidates;
};
constexpr int PAWN_CACHE_SLOT_BITS = 12;
// Each search thread keeps its own.
thread_local constinit PawnCacheEntry pawn_cache[1 << PAWN_CACHE_SLOT_BITS]{};

// 1 in the middlegame, 2 in the endgame.
std::uint32_t pawn_context(int endgame) { return endgame ? 2 : 1; }

PawnCacheEntry& pawn_slot(const PerSide<std::uint64_t>& pawns, std::uint32_t context) {
  const std::uint64_t mixed = pawns[WHITE] * 0x9e3779b97f4a7c15 + pawns[BLACK] * 0xc2b2ae3d27d4eb4f +
                              static_cast<std::uint64_t>(context) * 0x165667b19e3779f9;
  return pawn_cache[mixed >> (64 - PAWN_CACHE_SLOT_BITS)];
}

// One body per colour and phase, so that each pawn's shape reads its side's
// squares and ranks as constants.
template <Side side, int ENDGAME>
void score_side(EvalState& e, PerSide<CandidateCounts>& candidates) {
  int structure = 0;
  for_each_square(pieces_of_type(side, PAWN), [&](int sq) {
    const PawnView p = view_pawn(e, sq, side);
    structure += ENDGAME ? shape_endgame(e, p, candidates[side]) : shape_middlegame(e, p);
    if (reads_pieces(e, sq, side, ENDGAME)) e.piece_dependent_pawns |= square_bit(sq);
  });
  e.pawn_structure_terms[side] = structure;
}

void score_pawns(EvalState& e, int endgame, PerSide<CandidateCounts>& candidates) {
  e.piece_dependent_pawns = 0;
  if (endgame) {
    score_side<WHITE, 1>(e, candidates);
    score_side<BLACK, 1>(e, candidates);
  } else {
    score_side<WHITE, 0>(e, candidates);
    score_side<BLACK, 0>(e, candidates);
  }
}

// Most endgames have no candidate on either side.
void add_candidate_bonuses(EvalState& e, const PerSide<CandidateCounts>& candidates) {
  if ((candidates[WHITE] | candidates[BLACK]) == 0) return;
  for (Side s : BOTH_SIDES) e.pawn_structure_terms[s] += candidate_bonus(candidates[s], s);
}

// The pawns scored afresh: the rear pawn ranks, the piece-dependent pawns and the
// pawn-structure sums, whose candidates come back apart.
PerSide<CandidateCounts> score_afresh(EvalState& e, int endgame) {
  find_rear_pawns(e);
  PerSide<CandidateCounts> candidates = {{0, 0}};
  score_pawns(e, endgame, candidates);
  return candidates;
}

// The pawn structure scored afresh and remembered in the cache slot for the
// next evaluation with the same pawns. Out of line, so that the cache hit,
// which most evaluations end with, saves fewer registers.
[[gnu::noinline]] void score_and_remember_pawns(EvalState& e, int endgame, PawnCacheEntry& slot,
                                     std::uint32_t context) {
  const PerSide<CandidateCounts> candidates = score_afresh(e, endgame);
  const PerSide<std::uint64_t> pawns = {{pieces_of_type(WHITE, PAWN), pieces_of_type(BLACK, PAWN)}};
  slot = {pawns, e.piece_dependent_pawns, e.pawn_structure_terms, e.rear_pawn_rank, context,
          candidates};
  add_candidate_bonuses(e, candidates);
}

}  // namespace

bool pawn_cache_enabled = true;

void score_pawn_structure(EvalState& e, int endgame) {
  if (!pawn_cache_enabled) {
    add_candidate_bonuses(e, score_afresh(e, endgame));
    return;
  }
  const PerSide<std::uint64_t> pawns = {{pieces_of_type(WHITE, PAWN), pieces_of_type(BLACK, PAWN)}};
  const std::uint32_t context = pawn_context(endgame);
  PawnCacheEntry& slot = pawn_slot(pawns, context);
  if (slot.context != context || slot.pawns[WHITE] != pawns[WHITE] || slot.pawns[BLACK] != pawns[BLACK]) {
    score_and_remember_pawns(e, endgame, slot, context);
    return;
  }
  e.rear_pawn_rank = slot.rear_pawn_rank;
  e.pawn_structure_terms = slot.structure;
  e.piece_dependent_pawns = slot.piece_dependent;
  if (endgame) add_candidate_bonuses(e, slot.candidates);
}

// The whole term of a pawn: its shape and, where the pawn takes one, the
// passed part; in the endgame also a candidate's bonus.
int pawn_term_middlegame(EvalState& e, int sq, Side side) {
  const PawnView p = view_pawn(e, sq, side);
  return shape_middlegame(e, p) + (p.front_clear && p.rank >= 4 ? passed_middlegame(e, p) : 0);
}

int pawn_term_endgame(EvalState& e, int sq, Side side) {
  const PawnView p = view_pawn(e, sq, side);
  CandidateCounts candidates = 0;
  const int shape = shape_endgame(e, p, candidates);
  const bool passed = p.front_clear && !enemy_left(e, p) && !enemy_right(e, p);
  return shape + candidate_bonus(candidates, side) + (passed ? passed_endgame(e, p) : 0);
}

int pawn_list_term_middlegame(EvalState& e, int sq, Side side) {
  return passed_middlegame(e, view_pawn(e, sq, side));
}

int pawn_list_term_endgame(EvalState& e, int sq, Side side) {
  return passed_endgame(e, view_pawn(e, sq, side));
}
