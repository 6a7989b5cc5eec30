// Attack tests that scan the board outward from the square in question.
#include "board/attacks.h"

#include <array>

#include "board/geometry.h"
#include "board/position.h"

namespace {

// Squares further apart than this share no line.
constexpr int MAX_LINE_DELTA = 77;

// The step from a square towards another square delta away along a rank, file
// or diagonal; 0 when there is none. A step that runs off the board before it
// gets there only meets the border, so it never finds a piece.
constexpr std::array<int, 2 * MAX_LINE_DELTA + 1> make_line_steps() {
  std::array<int, 2 * MAX_LINE_DELTA + 1> steps{};
  for (int step : {1, 9, 10, 11})
    for (int k = 1; k <= 7 && k * step <= MAX_LINE_DELTA; ++k) {
      steps[MAX_LINE_DELTA + k * step] = step;
      steps[MAX_LINE_DELTA - k * step] = -step;
    }
  return steps;
}

constexpr std::array<int, 2 * MAX_LINE_DELTA + 1> line_steps = make_line_steps();

inline int line_step(int from, int to) { return line_steps[MAX_LINE_DELTA + to - from]; }

inline bool slider_on_ray(int square, int step, int slider, int queen) {
  int code = board[first_occupied(square, step)];
  return code == slider || code == queen;
}

// A slider of side s that moves along step is the first piece on that ray.
inline bool ray_attack(int square, int step, Side s) {
  if (step == 0) return false;
  bool diagonal = step == 9 || step == -9 || step == 11 || step == -11;
  return slider_on_ray(square, step, s * (diagonal ? BISHOP : ROOK), s * QUEEN);
}

}  // namespace

int square_attacked(int square, Side s) {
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
  return square_distance[king_square[s]][square] == 1 ? 1 : 0;
}

// The same scan from the king of the side that has just moved.
int king_safe_after_move() {
  return !square_attacked(king_square[-side_to_move], side_to_move);
}

// Only a slider on the line from the king through the square left can reach
// the king; the man stands on its target square while that line is walked.
int man_move_keeps_king_safe(const Move& m) {
  Side s = side_to_move;
  int king = king_square[s];
  int step = line_step(king, m.from);
  if (step == 0) return 1;
  int moving = board[m.from], target = board[m.to];
  board[m.to] = moving;
  board[m.from] = EMPTY;
  bool safe = !ray_attack(king, step, -s);
  board[m.from] = moving;
  board[m.to] = target;
  return safe;
}

namespace {

// A king that was not in check and stayed put can only be reached through the
// square its side just left; en passant empties a second square.
bool king_safe_for(const Move& m, int in_check_before, Side mover) {
  int king = king_square[mover];
  if (in_check_before || king == m.to || m.ep_victim > 0) return !square_attacked(king, -mover);
  return !ray_attack(king, line_step(king, m.from), -mover);
}

// The other king was not in check before the move, so a check comes from the
// man now on the target square or through the square left; castling and en
// passant move a second man.
bool checks_other_king(const Move& m, Side mover) {
  int king = king_square[-mover];
  if (m.castle != NO_CASTLE || m.ep_victim > 0) return square_attacked(king, mover);
  int code = board[m.to];
  if (code == mover * PAWN && (king == m.to + 9 * mover || king == m.to + 11 * mover)) return true;
  if (code == mover * KNIGHT)
    for (int offset : CAPTURE_KNIGHT_STEPS)
      if (king == m.to + offset) return true;
  return ray_attack(king, line_step(king, m.to), mover) ||
         ray_attack(king, line_step(king, m.from), mover);
}

// The men of a move of side s put where the move leaves them, on the board and
// in the king's square, which is all the attack tests read; and put back.
void place_men(const Move& m, Side s) {
  int moving = board[m.from];
  board[m.to] = m.promotion > 0 ? s * m.promotion : moving;
  board[m.from] = EMPTY;
  if (m.ep_victim > 0) board[m.ep_victim] = EMPTY;
  if (m.castle == KING_SIDE) board[m.to + 1] = EMPTY, board[m.to - 1] = s * ROOK;
  if (m.castle == QUEEN_SIDE) board[m.to - 2] = EMPTY, board[m.to + 1] = s * ROOK;
  if (moving == s * KING) king_square[s] = m.to;
}

void restore_men(const Move& m, Side s, int moving, int target) {
  board[m.from] = moving;
  board[m.to] = target;
  if (m.ep_victim > 0) board[m.ep_victim] = -s * PAWN;
  if (m.castle == KING_SIDE) board[m.to + 1] = s * ROOK, board[m.to - 1] = EMPTY;
  if (m.castle == QUEEN_SIDE) board[m.to - 2] = s * ROOK, board[m.to + 1] = EMPTY;
  if (moving == s * KING) king_square[s] = m.from;
}

}  // namespace

int king_safe_after(const Move& m, int in_check_before) {
  return king_safe_for(m, in_check_before, -side_to_move);
}

int move_gives_check(const Move& m) { return checks_other_king(m, -side_to_move); }

MoveVerdict judge_move(const Move& m, int in_check) {
  Side s = side_to_move;
  int moving = board[m.from], target = board[m.to];
  place_men(m, s);
  MoveVerdict verdict{king_safe_for(m, in_check, s), false};
  if (verdict.safe) verdict.gives_check = checks_other_king(m, s);
  restore_men(m, s, moving, target);
  return verdict;
}
