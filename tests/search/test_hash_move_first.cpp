// The hash move (or, without one, the principal-variation move) searched
// before the list is generated must be the entry the list would have given
// first, field for field; and every plain move of a position without a pawn
// about to promote is taken that way.
#include <gtest/gtest.h>

#include <random>

#include "legal_moves.h"
#include "search/move_picker.h"
#include "search_fixture.h"

namespace {

// Ordering tables holding one move, as the hash move or as this ply's
// principal-variation move.
enum class Slot { HASH, PV };

MoveOrdering& one_move_ordering(Slot slot, MovePair squares) {
  static MoveOrdering order{};
  order.hash_move = slot == Slot::HASH ? squares : MovePair{0, 0};
  order.pv_table[0][pos.search_ply] = slot == Slot::PV ? squares : MovePair{0, 0};
  return order;
}

// The first pick of the list generated with these tables: the highest score,
// the earlier of equal ones; -1 for an empty list.
int first_pick_of_list(const MoveOrdering& order) {
  generate_moves(order);
  int best = -1;
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i)
    if (best < 0 || pos.move_stack[i].score > pos.move_stack[best].score) best = i;
  return best;
}

bool own_pawn_on_seventh() {
  for (int file = 1; file <= 8; ++file)
    if (pos.board[(pos.side_to_move == WHITE ? 80 : 30) + file] == pos.side_to_move * PAWN)
      return true;
  return false;
}

bool plain(const Move& m) { return m.promotion == 0 && m.castle == NO_CASTLE && m.ep_victim == 0; }

// Every pair of one of the mover's squares and any cell of the board, in either slot.
void check_every_pair(Slot slot) {
  const int score = slot == Slot::HASH ? ORDER_HASH : ORDER_PV;
  const bool may_promote = own_pawn_on_seventh();
  for (int from = A1; from <= H8; ++from) {
    if (pos.board[from] == OFF_BOARD || pos.board[from] * pos.side_to_move <= 0) continue;
    for (int to = A1; to <= H8; ++to) {
      const MoveOrdering& order = one_move_ordering(slot, {from, to});
      Move m{};
      bool taken = generated_first_pick(order, m);
      int pick = first_pick_of_list(order);
      bool listed = pick >= 0 && pos.move_stack[pick].from == from &&
                    pos.move_stack[pick].to == to && pos.move_stack[pick].score == score &&
                    plain(pos.move_stack[pick]);
      if (taken) {
        ASSERT_TRUE(listed) << from << "-" << to;
        const Move& g = pos.move_stack[pick];
        EXPECT_EQ(m.captured, g.captured);
        EXPECT_EQ(m.promotion, 0);
        EXPECT_EQ(m.castle, NO_CASTLE);
        EXPECT_EQ(m.ep_victim, 0);
        EXPECT_EQ(m.score, g.score);
        for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
          if (i != pick) {
            EXPECT_LT(pos.move_stack[i].score, score) << from << "-" << to;
          }
        }
      } else {
        EXPECT_FALSE(listed && !may_promote) << "missed " << from << "-" << to;
      }
    }
  }
}

TEST(HashMoveFirst, TakenExactlyWhenTheListWouldPickIt) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  std::mt19937 random(15);
  for (const char* fen : fens) {
    set_position(fen);
    walk_random_line(random, 24, [] {
      check_every_pair(Slot::HASH);
      check_every_pair(Slot::PV);
    });
  }
}

}  // namespace
