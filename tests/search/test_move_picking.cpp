// The search takes a ply's moves best-scored first, and of equal scores the
// earlier one first, whatever mixture of scanning and sorting does the picking:
// lists laid out by hand (as a quiescence node's, written by the caller) and
// the lists an alpha-beta node's picker generates itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "board/movegen.h"
#include "board/position.h"
#include "search/move_picker.h"
#include "search_fixture.h"

namespace {

// Sets up a list of the given scores at a ply and restores the stack after.
class MovePicking : public ::testing::Test {
 protected:
  static constexpr int PLY = 5;

  void SetUp() override {
    saved_ply_ = pos.search_ply;
    saved_bounds_[0] = pos.first_move[PLY];
    saved_bounds_[1] = pos.first_move[PLY + 1];
    saved_moves_.assign(pos.move_stack + FIRST, pos.move_stack + FIRST + MOVES_PER_PLY);
    pos.search_ply = PLY;
  }

  void TearDown() override {
    std::copy(saved_moves_.begin(), saved_moves_.end(), pos.move_stack + FIRST);
    pos.first_move[PLY] = saved_bounds_[0];
    pos.first_move[PLY + 1] = saved_bounds_[1];
    pos.search_ply = saved_ply_;
  }

  static void lay_out(const std::vector<int>& scores) {
    pos.first_move[PLY] = FIRST;
    pos.first_move[PLY + 1] = FIRST + static_cast<int>(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i)
      pos.move_stack[FIRST + i] = {A2, A3, 0, 0, NO_CASTLE, 0, scores[i]};
  }

  // Offsets in the list and ordering scores, in the order the search takes them.
  static std::vector<std::pair<int, int>> picks() {
    std::vector<std::pair<int, int>> taken;
    int visited = 0;
    MovePicker<PickerList::CAPTURES> picker([&](const Move&) { ++visited; });
    int order_score;
    for (int i; (i = picker.next(order_score)) >= 0;) taken.emplace_back(i - FIRST, order_score);
    EXPECT_EQ(visited, static_cast<int>(taken.size()));
    return taken;
  }

  static std::vector<std::pair<int, int>> expected_picks(const std::vector<int>& scores) {
    std::vector<std::pair<int, int>> order;
    for (std::size_t i = 0; i < scores.size(); ++i)
      order.emplace_back(static_cast<int>(i), scores[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return order;
  }

  // Not the stack's bottom, so that a pick outside the list would show.
  static constexpr int FIRST = 3 * MOVES_PER_PLY + 7;

 private:
  int saved_ply_ = 0;
  int saved_bounds_[2] = {};
  std::vector<Move> saved_moves_;
};

TEST_F(MovePicking, HighestScoreFirstAndEarlierOfEqualScores) {
  // The extremes of the real scores, and many ties.
  const int pool[] = {-3400, -1, 0, 0, 0, 7, 7, 79999, ORDER_KILLER2, ORDER_HASH + 600000};
  std::mt19937 random(20261223);
  for (int length : {0, 1, 2, 3, 4, 9, 31, 80, MOVES_PER_PLY}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int> scores(static_cast<std::size_t>(length));
      for (int& s : scores)
        s = random() % 2 ? pool[random() % std::size(pool)]
                         : static_cast<int>(random() % 90000) - 3400;
      lay_out(scores);
      EXPECT_EQ(picks(), expected_picks(scores)) << "length " << length << " round " << round;
    }
  }
}

// Lists as generation writes them: mostly falling or tied, with a few
// high scores late, and the best ones at either end.
TEST_F(MovePicking, NearlyOrderedListsWithLateRisers) {
  const std::vector<std::vector<int>> cases = {
      {900000, 0, 0, 0, 0, 0, 0, 300000},
      {0, 0, 0, 0, 0, 0, 300000, 900000},
      {50, 40, 30, 20, 10, 0, 200000, -5, 300000, -10, 7},
      {-3400, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {5, 4, 3, 2, 1, 0, 6, 7, 8, 9, 10},
  };
  for (const auto& scores : cases) {
    lay_out(scores);
    EXPECT_EQ(picks(), expected_picks(scores)) << "first score " << scores[0];
  }
}

// Generated in positions of every type, with remembered moves in the tables;
// deep enough that the list is generated before any move is handed out.
TEST(MovePickerOrder, GeneratedListsInOrderOfScore) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
  };
  for (const char* fen : fens) {
    set_position(fen);
    pos.search_ply = 2;
    pos.first_move[2] = 40;
    generate_moves();
    search.ordering.killer1[2] = {pos.move_stack[41].from, pos.move_stack[41].to};
    search.ordering.hash_move = {pos.move_stack[pos.first_move[3] - 1].from,
                                 pos.move_stack[pos.first_move[3] - 1].to};
    generate_moves(search.ordering);
    std::vector<int> scores;
    for (int i = pos.first_move[2]; i < pos.first_move[3]; ++i)
      scores.push_back(pos.move_stack[i].score);
    std::vector<std::pair<int, int>> taken;
    {
      MovePicker<PickerList::ALL_MOVES> picker(HASH_MOVE_FIRST_DEPTH + 1);
      int order_score;
      for (int i; (i = picker.next(order_score)) >= 0;) taken.emplace_back(i - 40, order_score);
    }
    std::vector<std::pair<int, int>> order;
    for (std::size_t i = 0; i < scores.size(); ++i)
      order.emplace_back(static_cast<int>(i), scores[i]);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    EXPECT_EQ(taken, order) << fen;
    pos.search_ply = 0;
    pos.first_move[2] = 0;
  }
}

}  // namespace
