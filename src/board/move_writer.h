// The move generator itself, written once for any scorer: the scorer ranks
// the moves as they are written, so that the board knows nothing of how a
// search orders them. A scorer gives
//   quiet(from, to), capture(from, to): the score of that quiet move or capture;
//   exchange(victim, attacker): a capture's score when it is none of the
//     remembered moves, from the piece types;
//   quiet_row(code, from): the scores of the quiet moves of the piece code from
//     there, by target square, for the moves that are none of the remembered ones;
//   remembered_origins(), remembered_targets(): the squares of the moves that
//     quiet and capture score otherwise, as bits (a square too many only costs
//     a needless rescoring);
//   en_passant(), promotion(score, piece): those moves' scores.
// A scorer is a small handle, copied into the generator; every call is inlined
// into the one copy of the generator each scorer type gets. Include this only
// to write moves with a scorer of one's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/movegen.h"
#include "board/position.h"

namespace movegen_detail {

// A queen's moves are written as a bishop's and then a rook's.
constexpr bool queen_walks_bishop_then_rook() {
  for (int i = 0; i < 4; ++i)
    if (QUEEN_STEPS[i] != BISHOP_STEPS[i] || QUEEN_STEPS[i + 4] != ROOK_STEPS[i]) return false;
  return true;
}
static_assert(queen_walks_bishop_then_rook());

// Writes the moves of one side, each scored by the scorer as it is written.
// The list end is kept here and published once: through the ply's list bound
// every move written would force the bound back to memory.
template <typename Scorer>
struct Generator {
  // A handle on the scorer's tables, held by value: one load from the tables.
  const Scorer scorer;
  Move* out;
  // The pieces of the side not to move, the king among them: only pawns read them.
  std::uint64_t enemies;
  // The scores of the quiet moves of the piece being walked, by target square.
  const int* piece_quiet_scores = nullptr;
  // The origin and target squares of the scorer's remembered moves.
  std::uint64_t remembered_origins = 0;
  std::uint64_t remembered_targets = 0;

  void append(int from, int to, int captured, int promotion, int ep_victim, int score) {
    *out++ = {from, to, captured, promotion, NO_CASTLE, ep_victim, score};
  }

  // Quiet moves and captures are written inside the ray and step loops, the
  // hottest lines of generation: a call per move costs more than the copies.
  // Their squares are address-wide: each indexes the board and the quiet-score row,
  // and an int square would be widened again for every one it reaches.
  [[gnu::always_inline]] void add_quiet_move(std::ptrdiff_t from, std::ptrdiff_t to) {
    int score = (remembered_targets & square_bit(to)) != 0 ? scorer.quiet(from, to)
                                                           : piece_quiet_scores[to];
    append(from, to, 0, 0, 0, score);
  }

  [[gnu::always_inline]] void add_capture(std::ptrdiff_t from, std::ptrdiff_t to) {
    int score = (remembered_targets & square_bit(to)) != 0
                    ? scorer.capture(from, to)
                    : scorer.exchange(std::abs(pos.board[to]), std::abs(pos.board[from]));
    append(from, to, std::abs(pos.board[to]), 0, 0, score);
  }

  void add_en_passant(int from, int to, int victim) {
    append(from, to, PAWN, 0, victim, scorer.en_passant());
  }

  void add_promotions(int from, int to) {
    bool capture = pos.board[to] != EMPTY;
    int captured = capture ? std::abs(pos.board[to]) : 0;
    int score = capture ? scorer.capture(from, to) : scorer.quiet(from, to);
    append(from, to, captured, QUEEN, 0, scorer.promotion(score, QUEEN));
    append(from, to, captured, ROOK, 0, scorer.promotion(score, ROOK));
    append(from, to, captured, BISHOP, 0, scorer.promotion(score, BISHOP));
    append(from, to, captured, KNIGHT, 0, scorer.promotion(score, KNIGHT));
  }

  // The ray and step loops score each move as if it were none of the
  // scorer's remembered moves: the moves of a piece on the origin of one of
  // those are scored again once they are written (rescore_remembered_moves), so
  // that these loops call nothing and test nothing for the ordering.
  [[gnu::always_inline]] void add_walked_quiet_move(std::ptrdiff_t from, std::ptrdiff_t to) {
    append(from, to, 0, 0, 0, piece_quiet_scores[to]);
  }

  [[gnu::always_inline]] void add_walked_capture(std::ptrdiff_t from, std::ptrdiff_t to) {
    const int victim = std::abs(pos.board[to]);
    append(from, to, victim, 0, 0, scorer.exchange(victim, std::abs(pos.board[from])));
  }

  [[gnu::always_inline]] void add_step(std::ptrdiff_t from, std::ptrdiff_t to, Side s) {
    if (pos.board[to] == EMPTY)
      add_walked_quiet_move(from, to);
    else if (capturable(pos.board[to], s))
      add_walked_capture(from, to);
  }

  [[gnu::always_inline]] void add_ray(std::ptrdiff_t from, int step, Side s) {
    std::ptrdiff_t to = from + step;
    for (; pos.board[to] == EMPTY; to += step) add_walked_quiet_move(from, to);
    if (capturable(pos.board[to], s)) add_walked_capture(from, to);
  }

  // The moves from first on that go to a remembered target get the score
  // add_quiet_move or add_capture gives them. Every other walked move already
  // has it: the scorer's quiet and capture scores fall back to the quiet-move
  // row and the exchange order for a move that is none of the remembered ones,
  // as every move of a piece on none of their origins is. Castling moves were
  // scored so already, and score the same again.
  [[gnu::noinline]] static void rescore_remembered_moves(Scorer scorer,
                                                         std::uint64_t targets, Move* first,
                                                         const Move* end) {
    for (Move* m = first; m != end; ++m)
      if ((targets & square_bit(m->to)) != 0)
        m->score = m->captured != 0 ? scorer.capture(m->from, m->to)
                                    : scorer.quiet(m->from, m->to);
  }

  // A piece's steps and rays, unrolled.
  template <const auto& STEPS, Side s>
  void add_steps(std::ptrdiff_t from) {
    for_each_step<STEPS>([&](auto step) [[gnu::always_inline]] { add_step(from, from + step, s); });
  }

  template <const auto& STEPS, Side s>
  void add_rays(std::ptrdiff_t from) {
    for_each_step<STEPS>([&](auto step) [[gnu::always_inline]] { add_ray(from, step, s); });
  }

  void add_pawn_capture(std::ptrdiff_t from, std::ptrdiff_t to, bool promotes, Side s) {
    if (!capturable(pos.board[to], s)) return;
    if (promotes)
      add_promotions(from, to);
    else
      add_capture(from, to);
  }

  // Pushes first, then the captures towards the h-file and the a-file; most
  // pawns have nothing to take, which one test of the enemy pieces tells.
  template <Side s>
  void pawn_moves(std::ptrdiff_t sq) {
    const std::ptrdiff_t ahead = sq + 10 * s;
    const bool promotes = s == WHITE ? sq >= A7 : sq <= H2;
    if (pos.board[ahead] == EMPTY) {
      if (promotes) {
        add_promotions(sq, ahead);
      } else {
        add_quiet_move(sq, ahead);
        bool home = s == WHITE ? sq <= H2 : sq >= A7;
        if (home && pos.board[ahead + 10 * s] == EMPTY) add_quiet_move(sq, ahead + 10 * s);
      }
    }
    if ((pawn_takes[s][sq] & enemies) == 0) return;
    add_pawn_capture(sq, sq + 11 * s, promotes, s);
    add_pawn_capture(sq, sq + 9 * s, promotes, s);
  }

  // Only onto an empty target square past a pawn of the side not to move: after
  // a side is handed the move again, a stale target must not take a phantom pawn.
  // Asked only while there is a target square.
  void en_passant_moves(Side s) {
    if (pos.board[pos.ep_square] != EMPTY) return;
    int victim = pos.ep_square - 10 * s;
    if (pos.board[victim] != -s * PAWN) return;
    if (pos.board[pos.ep_square - 9 * s] == s * PAWN)
      add_en_passant(pos.ep_square - 9 * s, pos.ep_square, victim);
    if (pos.board[pos.ep_square - 11 * s] == s * PAWN)
      add_en_passant(pos.ep_square - 11 * s, pos.ep_square, victim);
  }

  void add_castling(int from, int to, Castle castle) {
    add_quiet_move(from, to);
    out[-1].castle = castle;
  }

  // Rights live in the move counters of the king's and the rook's home squares.
  void castling_moves(Side s) {
    int base = s == WHITE ? 0 : 70;
    int e = E1 + base, f = F1 + base, g = G1 + base, d = D1 + base, c = C1 + base, b = B1 + base;
    if (pos.square_move_count[e] != 0) return;
    if (pos.square_move_count[H1 + base] == 0 && pos.board[f] == EMPTY && pos.board[g] == EMPTY &&
        !square_attacked(e, -s) && !square_attacked(f, -s))
      add_castling(e, g, KING_SIDE);
    if (pos.square_move_count[A1 + base] == 0 && pos.board[d] == EMPTY && pos.board[c] == EMPTY &&
        pos.board[b] == EMPTY && !square_attacked(e, -s) && !square_attacked(d, -s))
      add_castling(e, c, QUEEN_SIDE);
  }

  // The types are told apart by a chain of tests rather than a jump table:
  // the walk over the pieces meets them in no order its one indirect jump could
  // predict, while each test of the chain follows a pattern of its own.
  template <Side s>
  void piece_moves(int sq, int type) {
    piece_quiet_scores = scorer.quiet_row(s * type, sq);
    Move* const first = out;
    if (type == KNIGHT) {
      add_steps<KNIGHT_STEPS, s>(sq);
    } else if (type == BISHOP) {
      add_rays<BISHOP_STEPS, s>(sq);
    } else if (type == ROOK) {
      add_rays<ROOK_STEPS, s>(sq);
    } else if (type == QUEEN) {
      // A queen walks the bishop's rays, then the rook's: its moves come in
      // its own order from the two walks, and no third copy of the ray code
      // competes for the instruction cache.
      add_rays<BISHOP_STEPS, s>(sq);
      add_rays<ROOK_STEPS, s>(sq);
    } else {
      add_steps<KING_STEPS, s>(sq);
      castling_moves(s);
    }
    if ((remembered_origins & square_bit(sq)) != 0)
      rescore_remembered_moves(scorer, remembered_targets, first, out);
  }

  // One copy for each side, so that the side's signs fold into the code.
  template <Side s>
  void moves_from(std::ptrdiff_t sq, bool& en_passant_due) {
    int type = s * pos.board[sq];
    if (type != PAWN) {
      piece_moves<s>(sq, type);
      return;
    }
    piece_quiet_scores = scorer.quiet_row(s * PAWN, sq);
    pawn_moves<s>(sq);
    if (en_passant_due) {
      en_passant_due = false;
      en_passant_moves(s);
    }
  }
};

// Side s's pieces less the pawns that can neither push nor take, which write no
// move: found all at once from the masks, they are not visited. The first pawn
// visited writes the en passant captures after its own moves, so while there
// is a target square every pawn is visited.
template <Side s>
inline std::uint64_t pieces_that_may_move() {
  if (pos.ep_square != 0) return pos.pieces_of[s];
  const std::uint64_t blocked = pawn_push_origins<s>(pos.pieces_of[WHITE] | pos.pieces_of[BLACK]);
  const std::uint64_t idle =
      pieces_of_type(s, PAWN) & blocked & ~pawn_capture_origins<s>(pos.pieces_of[-s]);
  return pos.pieces_of[s] & ~idle;
}

}  // namespace movegen_detail

// Writes the pseudo-legal moves of the side to move as the ply's list, in
// generation order, each scored by scorer.
template <typename Scorer>
void write_moves(const Scorer& scorer) {
  using movegen_detail::Generator;
  using movegen_detail::pieces_that_may_move;
  Side s = pos.side_to_move;
  // The en passant captures follow the first pawn's moves. Without a target
  // square there are none: the test after each pawn then stays false, instead
  // of being true at one pawn in each list.
  bool en_passant_due = pos.ep_square != 0;
  Generator<Scorer> generator{scorer, pos.move_stack + pos.first_move[pos.search_ply],
                              pos.pieces_of[-s]};
  generator.remembered_origins = scorer.remembered_origins();
  generator.remembered_targets = scorer.remembered_targets();
  if (s == WHITE)
    for_each_own_piece(WHITE, pieces_that_may_move<WHITE>(),
                       [&](int sq) { generator.template moves_from<WHITE>(sq, en_passant_due); });
  else
    for_each_own_piece(BLACK, pieces_that_may_move<BLACK>(),
                       [&](int sq) { generator.template moves_from<BLACK>(sq, en_passant_due); });
  pos.first_move[pos.search_ply + 1] = static_cast<int>(generator.out - pos.move_stack);
}

