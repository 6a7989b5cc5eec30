// Attack tests that scan the board outward from the square in question.
#include "board/attacks.h"

#include "board/position.h"

const int knight_offsets[8] = {-21, -19, -12, -8, 8, 12, 19, 21};

namespace {

// The first non-empty cell along a ray; the border stops every ray.
inline int first_piece(int square, int step) {
  do square += step;
  while (board[square] == EMPTY);
  return board[square];
}

inline bool slider_on_ray(int square, int step, int slider, int queen) {
  int code = first_piece(square, step);
  return code == slider || code == queen;
}

}  // namespace

int square_attacked(int square, int side) {
  int s = side == WHITE ? WHITE : BLACK;
  int bishop = s * BISHOP, rook = s * ROOK, queen = s * QUEEN, knight = s * KNIGHT;

  if (slider_on_ray(square, 9, bishop, queen) || slider_on_ray(square, -9, bishop, queen) ||
      slider_on_ray(square, 11, bishop, queen) || slider_on_ray(square, -11, bishop, queen))
    return 1;
  if (slider_on_ray(square, 1, rook, queen) || slider_on_ray(square, -1, rook, queen) ||
      slider_on_ray(square, 10, rook, queen) || slider_on_ray(square, -10, rook, queen))
    return 1;
  if (board[square + 8] == knight || board[square - 8] == knight ||
      board[square + 12] == knight || board[square - 12] == knight ||
      board[square + 19] == knight || board[square - 19] == knight ||
      board[square + 21] == knight || board[square - 21] == knight)
    return 1;
  if (s == WHITE) {
    if (board[square - 9] == PAWN || board[square - 11] == PAWN) return 1;
  } else {
    if (board[square + 9] == -PAWN || board[square + 11] == -PAWN) return 1;
  }
  return square_distance[king_square[side_slot(s)]][square] == 1 ? 1 : 0;
}

// The same scan from the king of the side that has just moved.
int king_safe_after_move() {
  return !square_attacked(king_square[side_slot(-side_to_move)], side_to_move);
}
