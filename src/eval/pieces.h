// Knight, bishop, rook and queen terms, and the piece steps that run after both
// piece lists: knight outposts, values by pawn count, rook and queen co-operation.
// Every piece term counts its piece in type_count first and returns the value
// for its own side's score. Knights, rooks and queens also record their squares,
// and the ordinary endgame bishop its square colour (evaluate.h), for the later
// steps.
#pragma once

#include "eval/evaluate.h"

// The term of side's piece on sq, in the middlegame and in the endgame.
int knight_term_middlegame(EvalState& e, int sq, Side side);
int knight_term_endgame(EvalState& e, int sq, Side side);
int bishop_term_middlegame(EvalState& e, int sq, Side side);
int bishop_term_endgame(EvalState& e, int sq, Side side);
int rook_term_middlegame(EvalState& e, int sq, Side side);
int rook_term_endgame(EvalState& e, int sq, Side side);
int queen_term_middlegame(EvalState& e, int sq, Side side);
int queen_term_endgame(EvalState& e, int sq, Side side);

// Outpost value of the knight of `side` on sq; reads type_count and the piece
// list of the opponent, so it runs after both lists.
int knight_outpost(const EvalState& e, int sq, Side side);

// The steps after both lists, each returning the amount for `side`'s score:
// outposts of the recorded knights, knight and rook values by pawn count, and
// (middlegame only) co-operation of the recorded rooks and queen. The values
// by pawn count, a few sums, come last here, so that the evaluation takes them
// in without a call.

// The two steps over recorded squares run only when they can score: the rook
// step once a first rook is recorded (a last one never is without a first),
// the outpost step once a recorded knight stands on an outpost square. Many
// evaluations have neither, so the test comes before the call.
int recorded_knight_outposts(const EvalState& e, Side side);
int recorded_rook_cooperation(const EvalState& e, Side side);


// What a knight on an outpost square is worth at most, by colour; 0 elsewhere,
// also on the unrecorded square 0.
inline constexpr SquareTable OUTPOST_VALUE = board_table({
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0, 10, 16, 16, 10, 0, 0,
  0, 0,  8, 16, 16,  8, 0, 0,
  0, 0,  8, 10, 10,  8, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
});
inline constexpr SquareTable OUTPOST_VALUE_BLACK = mirrored(OUTPOST_VALUE);

// Most recorded knights stand off the outpost squares, where they are worth
// nothing: the call is made only for one on them.
inline int knight_outposts(const EvalState& e, Side side) {
  const SquareTable& value = side == WHITE ? OUTPOST_VALUE : OUTPOST_VALUE_BLACK;
  return (value[e.first_knight[side]] | value[e.last_knight[side]]) == 0
             ? 0
             : recorded_knight_outposts(e, side);
}
inline int rook_queen_cooperation(const EvalState& e, Side side) {
  return e.first_rook[side] == 0 ? 0 : recorded_rook_cooperation(e, side);
}

// By the side's own pawn count 0..MAX_PAWNS, the most that a set-up lets in.
inline constexpr int KNIGHT_PAWN_ADJUST[MAX_PAWNS + 1] = {-30, -24, -18, -12, -6, 0, 6, 12, 18};
inline constexpr int ROOK_PAWN_ADJUST[MAX_PAWNS + 1] = {60, 48, 36, 24, 12, 0, -12, -24, -36};

inline int pawn_count_adjust_endgame(const EvalState& e, Side side) {
  return e.type_count[side][KNIGHT] * KNIGHT_PAWN_ADJUST[pos.pawn_count[side]] +
         e.type_count[side][ROOK] * ROOK_PAWN_ADJUST[pos.pawn_count[side]];
}

// The middlegame also charges a pair of knights and a pair of rooks.
inline int pawn_count_adjust_middlegame(const EvalState& e, Side side) {
  int v = pawn_count_adjust_endgame(e, side);
  if (e.type_count[side][KNIGHT] >= 2) v -= 10;
  if (e.type_count[side][ROOK] >= 2) v -= 16;
  return v;
}
