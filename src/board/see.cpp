// Static exchange on one square: both sides recapture with their cheapest
// attacker for as long as it pays; nothing is played on the board.
#include "board/see.h"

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
  int step;
  int square;
};

constexpr int LIST_SIZE = 16;
constexpr int GAIN_SIZE = 32;

struct AttackerList {
  AttackerEntry entry[LIST_SIZE];
  int count;
};

inline void append(AttackerList& list, Behind behind, int step, int square) {
  if (list.count < LIST_SIZE) list.entry[list.count++] = {behind, step, square};
}

inline int value_on(int square) { return coarse_value[std::abs(board[square])]; }

// The men still on the board for the exchange: every man but the one that
// makes the first capture, whose square the exchange treats as empty.
inline void add_sliders(PerSide<AttackerList>& lists, int to, int step, Behind behind, int slider,
                 std::uint64_t men) {
  int square = first_man(to, step, men);
  int code = board[square];
  if (code == slider || code == QUEEN)
    append(lists[WHITE], behind, step, square);
  else if (code == -slider || code == -QUEEN)
    append(lists[BLACK], behind, step, square);
}

// The knight's steps in capture order climb the board, so its squares come
// lowest bit first; each side has one king, so the kings' order is moot.
void build_lists(PerSide<AttackerList>& lists, int to, int from, std::uint64_t men) {
  AttackerList& white = lists[WHITE];
  AttackerList& black = lists[BLACK];
  if (board[to - 9] == PAWN) append(white, Behind::NOTHING, 0, to - 9);
  if (board[to - 11] == PAWN) append(white, Behind::NOTHING, 0, to - 11);
  if (board[to + 9] == -PAWN) append(black, Behind::NOTHING, 0, to + 9);
  if (board[to + 11] == -PAWN) append(black, Behind::NOTHING, 0, to + 11);
  for (std::uint64_t near = knight_jumps[to] & men; near != 0; near &= near - 1) {
    int square = square_of_bit(std::countr_zero(near));
    if (board[square] == KNIGHT) append(white, Behind::NOTHING, 0, square);
    if (board[square] == -KNIGHT) append(black, Behind::NOTHING, 0, square);
  }
  for (int step : CAPTURE_BISHOP_STEPS)
    add_sliders(lists, to, step, Behind::DIAGONAL_SLIDER, BISHOP, men);
  for (int step : CAPTURE_ROOK_STEPS)
    add_sliders(lists, to, step, Behind::STRAIGHT_SLIDER, ROOK, men);
  for (Side side : BOTH_SIDES) {
    int king = king_square[side];
    if (king != from && square_distance[king][to] == 1)
      append(lists[side], Behind::NOTHING, 0, king);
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
void look_through(AttackerList& list, const AttackerEntry& used, Side side, std::uint64_t men) {
  if (used.behind == Behind::NOTHING) return;
  int square = first_man(used.square, used.step, men);
  bool diagonal = used.behind == Behind::DIAGONAL_SLIDER;
  int slider = diagonal ? BISHOP : ROOK;
  if (board[square] == side * slider || board[square] == side * QUEEN)
    append(list, diagonal ? Behind::NOTHING : Behind::STRAIGHT_SLIDER, used.step, square);
}

}  // namespace

int static_exchange(int from, int to) {
  int moving = board[from];
  board[from] = EMPTY;
  PerSide<AttackerList> lists;
  lists[WHITE].count = lists[BLACK].count = 0;
  const std::uint64_t men = (men_of[WHITE] | men_of[BLACK]) & ~square_bit(from);
  build_lists(lists, to, from, men);

  Side side = -side_to_move;
  if (lists[side].count == 0) {
    board[from] = moving;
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
    look_through(list, used, side, men);
    list.entry[chosen] = list.entry[list.count - 1];
    --list.count;
    gain[n] = on_square - gain[n - 1];
    on_square = value;
    ++n;
    side = -side;
  }
  for (int k = n - 1; k >= 1; --k)
    if (-gain[k] < gain[k - 1]) gain[k - 1] = -gain[k];
  board[from] = moving;
  return gain[0];
}
