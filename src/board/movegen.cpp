// Pseudo-legal moves of the side to move, each scored as it is written.
#include "board/movegen.h"

#include <cstddef>
#include <cstdlib>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/position.h"

const int coarse_value[7] = {0, 100, 400, 400, 600, 1200, 5000};

namespace {

// The squares of this ply's hash, principal-variation and killer moves, picked
// by from or to, as bits (an unset move's square 0 reads as a1's bit, which
// only costs a needless rescoring): a move with neither of its squares there
// scores its history or its exchange order.
template <typename Square>
std::uint64_t ordering_squares(const MoveOrdering& order, Square square) {
  const int ply = pos.search_ply;
  return square_bit(square(order.hash_move)) | square_bit(square(order.pv_table[0][ply])) |
         square_bit(square(order.mate_killer[ply])) | square_bit(square(order.killer1[ply])) |
         square_bit(square(order.killer2[ply]));
}

// exchange_order's arithmetic, written into the ray and step walks: a call
// there would make them keep their values in registers a callee must save,
// pushed and popped on every walk, though few walks take anything.
[[gnu::always_inline]] inline int exchange_order_of(int victim, int attacker) {
  int base = coarse_value[victim] > coarse_value[attacker]    ? 520000
             : coarse_value[victim] == coarse_value[attacker] ? 500000
                                                              : 400000;
  return 16 * piece_value[victim] - piece_value[attacker] + base;
}

// A queen's moves are written as a bishop's and then a rook's.
constexpr bool queen_walks_bishop_then_rook() {
  for (int i = 0; i < 4; ++i)
    if (QUEEN_STEPS[i] != BISHOP_STEPS[i] || QUEEN_STEPS[i + 4] != ROOK_STEPS[i]) return false;
  return true;
}
static_assert(queen_walks_bishop_then_rook());

// Writes the moves of one side; the ordering tables score them as they are written.
// The list end is kept here and published once: through the ply's list bound
// every move written would force the bound back to memory.
struct Generator {
  const MoveOrdering& order;
  Move* out;
  // The pieces of the side not to move, the king among them: only pawns read them.
  std::uint64_t enemies;
  // The history of the piece whose moves are being written, indexed by from * 100 + to.
  const int* piece_history = nullptr;
  // The origin and target squares of this ply's remembered moves.
  std::uint64_t ordering_origins = 0;
  std::uint64_t ordering_targets = 0;

  void append(int from, int to, int captured, int promotion, int ep_victim, int score) {
    *out++ = {from, to, captured, promotion, NO_CASTLE, ep_victim, score};
  }

  // Quiet moves and captures are written inside the ray and step loops, the
  // hottest lines of generation: a call per move costs more than the copies.
  // Their squares are address-wide: each indexes the board and the history row,
  // and an int square would be widened again for every one it reaches.
  [[gnu::always_inline]] void add_quiet_move(std::ptrdiff_t from, std::ptrdiff_t to) {
    int score =
        (ordering_targets & square_bit(to)) != 0 ? quiet_score(order, from, to) : piece_history[to];
    append(from, to, 0, 0, 0, score);
  }

  [[gnu::always_inline]] void add_capture(std::ptrdiff_t from, std::ptrdiff_t to) {
    int score = (ordering_targets & square_bit(to)) != 0 ? capture_score(order, from, to)
                                                         : exchange_order(from, to);
    append(from, to, std::abs(pos.board[to]), 0, 0, score);
  }

  void add_en_passant(int from, int to, int victim) {
    append(from, to, PAWN, 0, victim, ORDER_EN_PASSANT);
  }

  void add_promotions(int from, int to) {
    bool capture = pos.board[to] != EMPTY;
    int captured = capture ? std::abs(pos.board[to]) : 0;
    int score = capture ? capture_score(order, from, to) : quiet_score(order, from, to);
    append(from, to, captured, QUEEN, 0, score + 600000);
    append(from, to, captured, ROOK, 0, score);
    append(from, to, captured, BISHOP, 0, score);
    append(from, to, captured, KNIGHT, 0, score + 250000);
  }

  // The ray and step loops score each move as if it were none of the ply's
  // remembered moves: the moves of a piece on the origin of one of those are
  // scored again once they are written (rescore_ordering_moves), so that these
  // loops call nothing and test nothing for the ordering.
  [[gnu::always_inline]] void add_walked_quiet_move(std::ptrdiff_t from, std::ptrdiff_t to) {
    append(from, to, 0, 0, 0, piece_history[to]);
  }

  [[gnu::always_inline]] void add_walked_capture(std::ptrdiff_t from, std::ptrdiff_t to) {
    const int victim = std::abs(pos.board[to]);
    append(from, to, victim, 0, 0, exchange_order_of(victim, std::abs(pos.board[from])));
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

  // The moves from first on that go to an ordering target get the score
  // add_quiet_move or add_capture gives them. Every other walked move already
  // has it: quiet_score and capture_score fall back to the history and the
  // exchange order for a move that is none of the remembered ones, as every
  // move of a piece on none of their origins is. Castling moves were scored so
  // already, and score the same again.
  [[gnu::noinline]] static void rescore_ordering_moves(const MoveOrdering& order,
                                                       std::uint64_t targets, Move* first,
                                                       const Move* end) {
    for (Move* m = first; m != end; ++m)
      if ((targets & square_bit(m->to)) != 0)
        m->score = m->captured != 0 ? capture_score(order, m->from, m->to)
                                    : quiet_score(order, m->from, m->to);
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
    piece_history = order.history + history_index(s * type, sq, 0);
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
    if ((ordering_origins & square_bit(sq)) != 0)
      rescore_ordering_moves(order, ordering_targets, first, out);
  }

  // One copy for each side, so that the side's signs fold into the code.
  template <Side s>
  void moves_from(std::ptrdiff_t sq, bool& en_passant_due) {
    int type = s * pos.board[sq];
    if (type != PAWN) {
      piece_moves<s>(sq, type);
      return;
    }
    piece_history = order.history + history_index(s * PAWN, sq, 0);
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
std::uint64_t pieces_that_may_move() {
  if (pos.ep_square != 0) return pos.pieces_of[s];
  const std::uint64_t blocked = pawn_push_origins<s>(pos.pieces_of[WHITE] | pos.pieces_of[BLACK]);
  const std::uint64_t idle =
      pieces_of_type(s, PAWN) & blocked & ~pawn_capture_origins<s>(pos.pieces_of[-s]);
  return pos.pieces_of[s] & ~idle;
}

}  // namespace

int quiet_score(const MoveOrdering& order, int from, int to) {
  if (same_squares(order.hash_move, from, to)) return ORDER_HASH;
  if (same_squares(order.pv_table[0][pos.search_ply], from, to)) return ORDER_PV;
  if (same_squares(order.mate_killer[pos.search_ply], from, to)) return ORDER_MATE_KILLER;
  if (same_squares(order.killer1[pos.search_ply], from, to)) return ORDER_KILLER1;
  if (same_squares(order.killer2[pos.search_ply], from, to)) return ORDER_KILLER2;
  return order.history[history_index(pos.board[from], from, to)];
}

int capture_score(const MoveOrdering& order, int from, int to) {
  if (same_squares(order.hash_move, from, to)) return ORDER_HASH;
  if (same_squares(order.pv_table[0][pos.search_ply], from, to)) return ORDER_PV;
  if (same_squares(order.mate_killer[pos.search_ply], from, to)) return ORDER_MATE_KILLER;
  return exchange_order(from, to);
}

int exchange_order(int from, int to) {
  return exchange_order_of(std::abs(pos.board[to]), std::abs(pos.board[from]));
}

void generate_moves(const MoveOrdering& order) {
  Side s = pos.side_to_move;
  // The en passant captures follow the first pawn's moves. Without a target
  // square there are none: the test after each pawn then stays false, instead
  // of being true at one pawn in each list.
  bool en_passant_due = pos.ep_square != 0;
  Generator generator{order, pos.move_stack + pos.first_move[pos.search_ply], pos.pieces_of[-s]};
  generator.ordering_origins = ordering_squares(order, [](MovePair m) { return m.from; });
  generator.ordering_targets = ordering_squares(order, [](MovePair m) { return m.to; });
  if (s == WHITE)
    for_each_own_piece(WHITE, pieces_that_may_move<WHITE>(),
                       [&](int sq) { generator.moves_from<WHITE>(sq, en_passant_due); });
  else
    for_each_own_piece(BLACK, pieces_that_may_move<BLACK>(),
                       [&](int sq) { generator.moves_from<BLACK>(sq, en_passant_due); });
  pos.first_move[pos.search_ply + 1] = static_cast<int>(generator.out - pos.move_stack);
}

void generate_moves() {
  static const MoveOrdering none{};
  generate_moves(none);
}
