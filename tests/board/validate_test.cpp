// The debug check of the position's invariants: it names each type of damage
// and leaves a sound position exactly as it found it.
#include "board/validate.h"

#include <functional>

#include "board/make_move.h"
#include "position_fixture.h"

namespace {

using ValidateTest = PositionTest;

TEST_F(ValidateTest, SoundGameIsLeftAsItWas) {
  EXPECT_EQ(position_fault_text(), "");
  for (const char* move : {"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "g1f3", "c6b5", "e1g1"}) {
    play(move);
    const Snapshot here = take_snapshot();
    EXPECT_EQ(position_fault_text(), "") << move;
    EXPECT_TRUE(take_snapshot() == here) << move;
    EXPECT_TRUE(piece_bits_match_board()) << move;
  }
}

struct Damage {
  const char* fault;
  std::function<void()> apply;
};

TEST_F(ValidateTest, EachDamageIsNamed) {
  const Damage damages[] = {
      {"border cell overwritten", [] { pos.board[A1 - 1] = EMPTY; }},
      {"unknown piece code", [] { pos.board[E4] = 7; }},
      {"not one king a side", [] { pos.board[D4] = -KING; }},
      {"king square disagrees with the board", [] { pos.king_square[WHITE] = E2; }},
      {"material disagrees with the board", [] { pos.material[BLACK] += 1; }},
      {"pawn count disagrees with the board",
       [] {
         pos.board[D4] = PAWN;
         pos.material[WHITE] += 100;
       }},
      {"piece count disagrees with the board", [] { pos.piece_count[WHITE] = 8; }},
      {"pawn on a back rank",
       [] {
         pos.board[B8] = PAWN;
         pos.material[WHITE] -= 220;
         pos.piece_count[BLACK]--;
       }},
      {"key differs from the key computed from scratch", [] { pos.position_key ^= 1; }},
      {"men masks disagree with the board",
       [] { pos.pieces_of[WHITE] ^= square_bit(E4) | square_bit(E2); }},
      // The pawn on e4 kept as a knight: the side's pieces are right, their types are not.
      {"men masks disagree with the board",
       [] { pieces_of_code(PAWN) ^= square_bit(E4), pieces_of_code(KNIGHT) ^= square_bit(E4); }},
      {"en-passant square off the third and sixth ranks", [] { pos.ep_square = E4; }},
      {"no side to move", [] { pos.side_to_move = static_cast<Side>(0); }},
      {"last move's piece is not the mover's", [] { pos.undo_stack[1].mover = WHITE; }},
      {"last move's piece is not the mover's", [] { pos.undo_stack[0].mover = BLACK; }},
      {"move record off the board", [] { pos.undo_stack[0].to = 0; }},
  };
  for (const Damage& damage : damages) {
    new_game();
    play("e2e4");
    play("b8c6");
    damage.apply();
    EXPECT_EQ(position_fault_text(), damage.fault);
  }
}

// Nine pawns of a side are counted consistently and still refused.
TEST_F(ValidateTest, NinthPawnIsTooMany) {
  pos.board[D4] = PAWN;
  pos.material[WHITE] += 100;
  ++pos.pawn_count[WHITE];
  compute_key();
  EXPECT_EQ(position_fault_text(), "more pawns than a side can have");
}

}  // namespace
