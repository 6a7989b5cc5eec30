// Is a square attacked, and did the move just made leave the mover's king attacked.
#pragma once

#include <cstdint>

#include "board/movegen.h"

// What a search node knows of its side's king when it is entered.
enum CheckState : int { NOT_IN_CHECK = 0, IN_CHECK = 1, CHECK_UNKNOWN = 2 };
inline CheckState check_state_of(bool in_check) { return in_check ? IN_CHECK : NOT_IN_CHECK; }

int square_attacked(int square, Side side);
inline int king_in_check() {
  return square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move);
}
int king_safe_after_move();

// The same answer for the move m just made, found from the lines through its
// squares; in_check_before tells whether the mover was in check before it.
int king_safe_after(const Move& m, int in_check_before);

// The same answer read before the move is made, for a move of a piece other than
// the king and not en passant, by a side that is not in check.
int piece_move_keeps_king_safe(const Move& m);

// The squares of the lines from side s's king that hold a piece of the other
// side: a move of any piece of s standing elsewhere (not the king, not en
// passant) keeps the king as safe as it was.
std::uint64_t exposed_king_lines(Side s);

// What the search asks of a move before it decides to play it: does it leave
// the mover's king safe and, when it does, does it check the other king.
struct MoveVerdict {
  bool safe;
  bool gives_check;
};
// Both answers for any move of the side to move, read before the move is made;
// in_check tells whether that side is in check.
MoveVerdict judge_move(const Move& m, int in_check);

// The squares where a piece other than side s's king can answer a check on it:
// the checking piece's and, for a slider, those between it and the king. None in
// double check, which only a king move answers.
std::uint64_t check_answer_squares(Side s);
// judge_move for a caller that judges many moves of one position: when the side
// to move is in check, check_answers holds its check_answer_squares (not read
// otherwise).
MoveVerdict judge_move(const Move& m, int in_check, std::uint64_t check_answers);
