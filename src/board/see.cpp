// Static exchange on one square: both sides recapture with their cheapest
// attacker for as long as it pays; nothing is played on the board.
#include "board/see.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "board/geometry.h"
#include "board/movegen.h"
#include "board/position.h"

namespace {

// What may stand behind an attacker on its line and join the exchange after it.
// A piece found behind a diagonal slider is entered with NOTHING behind it: the
// exchange looks one piece deep along a diagonal, but all the way along files
// and ranks.
enum class Behind { NOTHING, DIAGONAL_SLIDER, STRAIGHT_SLIDER };

struct AttackerEntry {
  Behind behind;
  int ray;
  int square;
};

constexpr int LIST_SIZE = 16;
constexpr int GAIN_SIZE = 32;

struct AttackerList {
  AttackerEntry entry[LIST_SIZE];
  int count;
};

inline void append(AttackerList& list, Behind behind, int ray, int square) {
  if (list.count < LIST_SIZE) list.entry[list.count++] = {behind, ray, square};
}

inline int value_on(int square) { return coarse_value[std::abs(pos.board[square])]; }

// Each side's pieces of a type that are still on the board for the exchange.
inline std::uint64_t pieces_left(Side side, int type, std::uint64_t pieces) {
  return pieces_of_type(side, type) & pieces;
}

// The sliders of both sides that move along one type of line, as pieces bits:
// bishops and queens on diagonals, rooks and queens on files and ranks.
struct LineSliders {
  std::uint64_t white;
  std::uint64_t black;
  LineSliders(int slider, std::uint64_t pieces)
      : white((pieces_of_type(WHITE, slider) | pieces_of_type(WHITE, QUEEN)) & pieces),
        black((pieces_of_type(BLACK, slider) | pieces_of_type(BLACK, QUEEN)) & pieces) {}
};

// The pieces still on the board for the exchange: every piece but the one that
// makes the first capture, whose square the exchange treats as empty. A ray
// with no slider of its type on it is passed over before its first piece is
// looked for: most rays from a square hold pieces, few hold such a slider. When
// one does, the ray has a first piece, and the sliders' bits tell whose it is.
// The ray comes as a constant, so that its place in the square's rays and
// its end are fixed.
template <int RAY>
[[gnu::always_inline]] inline void add_slider(PerSide<AttackerList>& lists,
                                              const std::uint64_t* rays, Behind behind,
                                              const LineSliders& sliders, std::uint64_t pieces) {
  const std::uint64_t line = rays[RAY];
  if ((line & (sliders.white | sliders.black)) == 0) return;
  const std::uint64_t on_ray = line & pieces;
  const int first = nearest_bit_on_ray(RAY, on_ray);
  if (((sliders.white >> first) & 1) != 0)
    append(lists[WHITE], behind, RAY, square_of_bit(first));
  else if (((sliders.black >> first) & 1) != 0)
    append(lists[BLACK], behind, RAY, square_of_bit(first));
}

// The knight's steps in capture order climb the board, so its squares come
// lowest bit first; each side has one king, so the kings' order is moot, and a
// king that makes the first capture has left the pieces. Pawns are looked for
// only where a piece stands a pawn's capture away.
void build_lists(PerSide<AttackerList>& lists, int to, std::uint64_t pieces) {
  AttackerList& white = lists[WHITE];
  AttackerList& black = lists[BLACK];
  if ((pawn_takes[BLACK][to] & pieces) != 0) {
    if (pos.board[to - 9] == PAWN) append(white, Behind::NOTHING, NO_RAY, to - 9);
    if (pos.board[to - 11] == PAWN) append(white, Behind::NOTHING, NO_RAY, to - 11);
  }
  if ((pawn_takes[WHITE][to] & pieces) != 0) {
    if (pos.board[to + 9] == -PAWN) append(black, Behind::NOTHING, NO_RAY, to + 9);
    if (pos.board[to + 11] == -PAWN) append(black, Behind::NOTHING, NO_RAY, to + 11);
  }
  for (Side side : BOTH_SIDES)
    for (std::uint64_t near = knight_jumps[to] & pieces_left(side, KNIGHT, pieces); near != 0;
         near &= near - 1)
      append(lists[side], Behind::NOTHING, NO_RAY, square_of_bit(std::countr_zero(near)));
  const std::uint64_t* rays = rays_from(to);
  const LineSliders diagonal(BISHOP, pieces);
  for_each_step<CAPTURE_BISHOP_RAYS>([&](auto ray) [[gnu::always_inline]] {
    add_slider<ray>(lists, rays, Behind::DIAGONAL_SLIDER, diagonal, pieces);
  });
  const LineSliders straight(ROOK, pieces);
  for_each_step<CAPTURE_ROOK_RAYS>([&](auto ray) [[gnu::always_inline]] {
    add_slider<ray>(lists, rays, Behind::STRAIGHT_SLIDER, straight, pieces);
  });
  const std::uint64_t near = king_neighbours[to] & pieces;
  for (Side side : BOTH_SIDES) {
    int king = pos.king_square[side];
    if ((near & square_bit(king)) != 0) append(lists[side], Behind::NOTHING, NO_RAY, king);
  }
}

// The cheapest entry; ties keep the earlier one, and a lone king counts 2001.
int cheapest(const AttackerList& list, int& value) {
  int chosen = 0;
  value = 2001;
  for (int i = 0; i < list.count; ++i) {
    int v = value_on(list.entry[i].square);
    if (v < value) {
      value = v;
      chosen = i;
    }
  }
  return chosen;
}

// A slider of the same side standing behind the one just used joins the list.
void look_through(AttackerList& list, const AttackerEntry& used, Side side, std::uint64_t pieces) {
  if (used.behind == Behind::NOTHING) return;
  int square = first_piece_on_ray(used.square, used.ray, pieces);
  bool diagonal = used.behind == Behind::DIAGONAL_SLIDER;
  int slider = diagonal ? BISHOP : ROOK;
  if (pos.board[square] == side * slider || pos.board[square] == side * QUEEN)
    append(list, diagonal ? Behind::NOTHING : Behind::STRAIGHT_SLIDER, used.ray, square);
}

}  // namespace

int static_exchange(int from, int to) {
  int moving = pos.board[from];
  pos.board[from] = EMPTY;
  PerSide<AttackerList> lists;
  lists[WHITE].count = lists[BLACK].count = 0;
  const std::uint64_t pieces = (pos.pieces_of[WHITE] | pos.pieces_of[BLACK]) & ~square_bit(from);
  build_lists(lists, to, pieces);

  Side side = -pos.side_to_move;
  if (lists[side].count == 0) {
    pos.board[from] = moving;
    return value_on(to);
  }

  int gain[GAIN_SIZE];
  gain[0] = value_on(to);
  int on_square = coarse_value[std::abs(moving)];
  int n = 1;
  while (n < GAIN_SIZE && lists[side].count > 0) {
    AttackerList& list = lists[side];
    int value;
    int chosen = cheapest(list, value);
    AttackerEntry used = list.entry[chosen];
    look_through(list, used, side, pieces);
    list.entry[chosen] = list.entry[list.count - 1];
    --list.count;
    gain[n] = on_square - gain[n - 1];
    on_square = value;
    ++n;
    side = -side;
  }
  for (int k = n - 1; k >= 1; --k)
    if (-gain[k] < gain[k - 1]) gain[k - 1] = -gain[k];
  pos.board[from] = moving;
  return gain[0];
}

// Read from the pieces' bits alone, type by type from the cheapest, stopping at
// the first type found: only a queen found on a diagonal waits for a rook.
int cheapest_attacker(Side side, int from, int to) {
  const std::uint64_t pieces = (pos.pieces_of[WHITE] | pos.pieces_of[BLACK]) & ~square_bit(from);
  if ((pawn_takes[-side][to] & pieces_of_type(side, PAWN) & pieces) != 0) return coarse_value[PAWN];
  if ((knight_jumps[to] & pieces_of_type(side, KNIGHT) & pieces) != 0) return coarse_value[KNIGHT];
  // The sliders among the pieces only: the one on from has left, so a ray that
  // holds any of them has a first piece.
  const std::uint64_t queens = pieces_of_type(side, QUEEN) & pieces;
  int guard = 0;
  const std::uint64_t* rays = rays_from(to);
  // The first piece on a ray from to is the side's and moves along it.
  auto slider_on = [&](auto ray, std::uint64_t sliders) [[gnu::always_inline]] {
    const std::uint64_t line = rays[ray];
    if ((line & (sliders | queens)) == 0) return false;
    const std::uint64_t on_ray = line & pieces;
    const int first = nearest_bit_on_ray(ray, on_ray);
    if (((sliders >> first) & 1) != 0) return true;
    if (((queens >> first) & 1) != 0) guard = coarse_value[QUEEN];
    return false;
  };
  const std::uint64_t bishops = pieces_of_type(side, BISHOP) & pieces;
  if (any_step<CAPTURE_BISHOP_RAYS>([&](auto ray) { return slider_on(ray, bishops); }))
    return coarse_value[BISHOP];
  const std::uint64_t rooks = pieces_of_type(side, ROOK) & pieces;
  if (any_step<CAPTURE_ROOK_RAYS>([&](auto ray) { return slider_on(ray, rooks); }))
    return coarse_value[ROOK];
  if (guard == 0 && (king_neighbours[to] & pieces & square_bit(pos.king_square[side])) != 0)
    guard = 2001;
  return guard;
}
