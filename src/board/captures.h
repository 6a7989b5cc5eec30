// Captures and queen promotions for the quiescence search, written once for
// any scorer, as the move generator is (board/move_writer.h). Beyond the
// generator's quiet, capture and promotion scores, a capture list's scorer gives
//   first_capture(), first_capture_score(): the one plain capture ranked
//     above the others, and its score;
//   plain_capture(victim, attacker_value): any other plain capture's score,
//     from the victim's type and the attacker's coarse value;
//   promotion_capture(score): a promotion's that takes, from its capture score.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "board/geometry.h"
#include "board/movegen.h"
#include "board/position.h"

namespace captures_detail {

// For each piece code (indexed by code + 6) and square, the squares where a
// piece of that code could take something from there. A pawn about to promote
// may also push without taking, so for it every square counts: the enemy
// king always stands on one of them.
constexpr std::array<SquareBits, 13> make_capture_reach() {
  std::array<SquareBits, 13> reach{};
  for (int sq = A1; sq <= H8; ++sq) {
    if (!on_board(sq)) continue;
    for (Side s : BOTH_SIDES) {
      std::uint64_t pawn = 0;
      for (int to : {sq + 11 * s, sq + 9 * s})
        if (on_board(to)) pawn |= std::uint64_t{1} << bit_of_square[to];
      bool promotes = s == WHITE ? sq >= A7 : sq <= H2;
      const std::uint64_t of_type[7] = {0,
                                        promotes ? ~std::uint64_t{0} : pawn,
                                        knight_jumps[sq],
                                        diagonal_lines[sq],
                                        straight_lines[sq],
                                        diagonal_lines[sq] | straight_lines[sq],
                                        king_neighbours[sq]};
      for (int type = PAWN; type <= KING; ++type) reach[6 + s * type][sq] = of_type[type];
    }
  }
  return reach;
}

inline constexpr std::array<SquareBits, 13> capture_reach = make_capture_reach();

// Writes the captures of one side, scored by the scorer. The list end is kept
// here and published once, as in the move generator: through the ply's list
// bound every move written would force the bound back to memory.
template <typename Scorer>
struct CaptureWriter {
  const Scorer scorer;
  // The scorer's first capture, as a value: read through the scorer's tables,
  // the compiler would fetch it again after every move written.
  MovePair first_capture;
  // The pieces it may take without promoting (the enemy king is never one), with
  // the types they may be as a range from the lowest, and every piece, which stops
  // the rays.
  std::uint64_t takeable;
  int lowest_victim;
  unsigned victim_types;
  std::uint64_t occupied;
  Move* out;

  // A piece of a type in the range, of the other side, read from its code.
  template <Side s>
  bool takes_plainly(int code) const {
    return static_cast<unsigned>(-s * code - lowest_victim) < victim_types;
  }

  void append(int from, int to, int captured, int promotion, int score) {
    *out++ = {from, to, captured, promotion, NO_CASTLE, 0, score};
  }

  // The attacker's value on the coarse scale is read once for all its captures.
  [[gnu::always_inline]] void add_plain_capture(int from, int to, int attacker_value) {
    int victim = std::abs(pos.board[to]);
    int score = same_squares(first_capture, from, to) ? scorer.first_capture_score()
                                                      : scorer.plain_capture(victim, attacker_value);
    append(from, to, victim, 0, score);
  }

  template <Side s>
  [[gnu::always_inline]] void add_target(int from, int to, int attacker_value) {
    if (takes_plainly<s>(pos.board[to])) add_plain_capture(from, to, attacker_value);
  }

  // The captures along the given rays, in their order, of a piece whose reach
  // keeps of each ray what it moves along: the whole ray for a slider and the
  // first square for a king, which takes the queen's rays. A ray without a piece
  // in reach to take is not walked; otherwise its first piece decides, read from
  // the bits of the whole ray: the ray holds a piece, so it has a first one,
  // which is taken if it is among the takeable pieces. A king's ray is walked only
  // when the piece next to it is one to take, which is then its first piece. Each
  // piece's rays are unrolled, the ray slot a constant.
  template <const auto& RAYS>
  [[gnu::always_inline]] void add_reach_captures(int from, std::uint64_t reach, int attacker_value) {
    const std::uint64_t targets = reach & takeable;
    const std::uint64_t* rays = rays_from(from);
    for_each_step<RAYS>([&](auto ray) [[gnu::always_inline]] {
      const std::uint64_t line = rays[ray];
      if ((line & targets) == 0) return;
      const std::uint64_t on_ray = line & occupied;
      const int first = nearest_bit_on_ray(ray, on_ray);
      if (((takeable >> first) & 1) != 0)
        add_plain_capture(from, square_of_bit(first), attacker_value);
    });
  }

  template <Side s>
  void pawn_captures(int sq) {
    bool promotes = s == WHITE ? sq >= A7 : sq <= H2;
    int ahead = sq + 10 * s;
    if (promotes && pos.board[ahead] == EMPTY)
      append(sq, ahead, 0, QUEEN, scorer.promotion(scorer.quiet(sq, ahead), QUEEN));
    for (int to : {sq + 11 * s, sq + 9 * s}) {
      if (promotes) {
        if (capturable(pos.board[to], s))
          append(sq, to, std::abs(pos.board[to]), QUEEN,
                 scorer.promotion_capture(scorer.capture(sq, to)));
      } else {
        add_target<s>(sq, to, coarse_value[PAWN]);
      }
    }
  }

  // The knight's steps in capture order climb the board, so its targets come
  // lowest bit first.
  void knight_captures(int sq) {
    const int value = coarse_value[KNIGHT];
    for (std::uint64_t hits = knight_jumps[sq] & takeable; hits != 0; hits &= hits - 1)
      add_plain_capture(sq, square_of_bit(std::countr_zero(hits)), value);
  }

  // The types are told apart by a chain of tests rather than a jump table:
  // the walk over the pieces meets them in no order its one indirect jump could
  // predict, while each test of the chain follows a pattern of its own. The
  // queens and kings come first, then the rooks and bishops, as they are
  // visited most: pawns and knights with nothing to take are mostly left out
  // before the walk or by the reach test.
  template <Side s>
  void captures_from(int sq, std::uint64_t reach) {
    const int type = s * pos.board[sq];
    if (type >= QUEEN)
      add_reach_captures<CAPTURE_KING_RAYS>(sq, reach, coarse_value[type]);
    else if (type == ROOK)
      add_reach_captures<CAPTURE_ROOK_RAYS>(sq, reach, coarse_value[type]);
    else if (type == BISHOP)
      add_reach_captures<CAPTURE_BISHOP_RAYS>(sq, reach, coarse_value[type]);
    else if (type == KNIGHT)
      knight_captures(sq);
    else
      pawn_captures<s>(sq);
  }

  // The squares from which a pawn of side s takes one of the given pieces, or
  // promotes. Every other pawn is one the reach filter below would pass over:
  // found all at once, it is not visited.
  template <Side s>
  static std::uint64_t pawns_that_may_take(std::uint64_t pieces) {
    return pawn_capture_origins<s>(pieces) | seventh_rank_bits(s);
  }

  // A piece with none of the takeable pieces on any of its lines is passed over
  // whole. While the side has a pawn about to promote, the enemy king is
  // sought too, though never taken: it always stands in a promoting pawn's
  // reach, which lets the pawn's push through when there is nothing to take.
  // Otherwise it is left out, so that a slider with only the king on its
  // lines is not visited. The code + 6 is never negative: read as unsigned, it
  // indexes the table without a sign extension, on the path every piece takes.
  template <Side s>
  void all_captures() {
    const std::uint64_t pawns = pieces_of_type(s, PAWN);
    const std::uint64_t sought =
        takeable | ((pawns & seventh_rank_bits(s)) != 0 ? square_bit(pos.king_square[-s]) : 0);
    // The king, always there and seldom next to a piece it may take, is tested
    // from its one square before the walk rather than visited.
    const std::uint64_t king = square_bit(pos.king_square[s]);
    const std::uint64_t idle_king =
        (king_neighbours[pos.king_square[s]] & takeable) == 0 ? king : 0;
    const std::uint64_t movers =
        (pos.pieces_of[s] & ~pawns & ~idle_king) | (pawns & pawns_that_may_take<s>(takeable));
    for_each_own_piece(s, movers, [this, sought](int sq) {
      const std::uint64_t reach = capture_reach[static_cast<unsigned>(pos.board[sq] + 6)][sq];
      if ((reach & sought) != 0) captures_from<s>(sq, reach);
    });
  }
};

// The other side's pieces of the victim types; never its king.
inline std::uint64_t pieces_to_take(Side s, int lowest_victim) {
  std::uint64_t pieces = pos.pieces_of[-s] & ~square_bit(pos.king_square[-s]);
  for (int type = PAWN; type < lowest_victim && type <= QUEEN; ++type)
    pieces &= ~pieces_of_type(-s, type);
  return pieces;
}

}  // namespace captures_detail

// Writes the ply's list of captures and queen promotions. Plain captures take
// only pieces of type lowest_victim or above (none when it is KING), in the
// order and with the scores the whole list would give them; a promoting pawn
// takes any piece.
template <typename Scorer>
void write_captures(Scorer scorer, int lowest_victim) {
  using captures_detail::CaptureWriter;
  using captures_detail::pieces_to_take;
  Side s = pos.side_to_move;
  CaptureWriter<Scorer> writer{scorer,
                               scorer.first_capture(),
                       pieces_to_take(s, lowest_victim),
                       lowest_victim,
                       static_cast<unsigned>(std::max(QUEEN + 1 - lowest_victim, 0)),
                       pos.pieces_of[WHITE] | pos.pieces_of[BLACK],
                       pos.move_stack + pos.first_move[pos.search_ply]};
  if (s == WHITE)
    writer.template all_captures<WHITE>();
  else
    writer.template all_captures<BLACK>();
  pos.first_move[pos.search_ply + 1] = static_cast<int>(writer.out - pos.move_stack);
}


// The keys after the moves of this list, worked out ahead to find their
// evaluation slots. Such a move never castles, takes en passant or steps a
// pawn two squares: beyond the side to move and the en passant square, which
// change alike for the whole list and are read once, only its piece, its victim
// and a promotion change the key.
class CaptureKeys {
 public:
  CaptureKeys()
      : side_(pos.side_to_move),
        common_(pos.position_key ^ zobrist_side_change ^
                (pos.ep_square != 0 ? zobrist_ep[pos.ep_square] : 0)) {}

  std::uint64_t after(const Move& m) const {
    const int piece = pos.board[m.from];
    const int arriving = m.promotion > 0 ? side_ * m.promotion : piece;
    std::uint64_t key = common_ ^ zobrist[piece + 7][m.from] ^ zobrist[arriving + 7][m.to];
    if (m.captured != 0) key ^= zobrist[-side_ * m.captured + 7][m.to];
    return key;
  }

 private:
  Side side_;
  std::uint64_t common_;
};
