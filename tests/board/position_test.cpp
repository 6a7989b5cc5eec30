// New game, key generator and draw order, the key from scratch, the distance table.
#include <cstdio>
#include <cstring>

#include "board/hash_tables.h"
#include "board/geometry.h"
#include "position_fixture.h"

namespace {

using PositionStateTest = PositionTest;

bool tables_all_zero() {
  auto zero = [](const void* memory, std::size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(memory);
    for (std::size_t i = 0; i < bytes; ++i)
      if (p[i] != 0) return false;
    return true;
  };
  return zero(transposition_table, std::size_t{TT_ENTRIES} * TT_ENTRY_BYTES) &&
         zero(eval_cache, std::size_t{EVAL_CACHE_ENTRIES} * EVAL_CACHE_ENTRY_BYTES);
}

// The first game of a process draws the keys that every build must share; ctest
// runs each test in a process of its own, so this one sees that first game.
TEST(FirstGame, StartKeyIsFixed) {
  // An allocated table means new_game() has already run in this process and drawn keys, so another
  // game would not get the first ones.
  if (transposition_table != nullptr) GTEST_SKIP() << "keys already redrawn by an earlier test";
  new_game();
  // Sixteen hex digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(pos.position_key));
  EXPECT_STREQ(text, "e2840b6377a032d9");
}

TEST_F(PositionStateTest, StartPosition) {
  EXPECT_EQ(pos.side_to_move, WHITE);
  EXPECT_EQ(pos.king_square[WHITE], E1);
  EXPECT_EQ(pos.king_square[BLACK], E8);
  // Kings count nothing: eight pawns at 100, two knights at 320, two bishops at 330, two rooks at
  // 520 and a queen at 990 make 4130.
  EXPECT_EQ(pos.material[WHITE], 4130);
  EXPECT_EQ(pos.material[BLACK], 4130);
  EXPECT_TRUE(counters_match_board());
  EXPECT_EQ(pos.board[D1], QUEEN);
  EXPECT_EQ(pos.board[D8], -QUEEN);
  EXPECT_EQ(pos.board[20], OFF_BOARD);
  EXPECT_EQ(pos.board[99], OFF_BOARD);
  EXPECT_EQ(pos.board[119], OFF_BOARD);
  EXPECT_EQ(tt_entry_count, 1198372);
  EXPECT_EQ(eval_cache_entry_count, 0x80000);
}

TEST_F(PositionStateTest, StartKeyIsPieceKeysAndWhiteToMove) {
  std::uint64_t expected = zobrist_side[WHITE];
  // The range also crosses border cells such as 29 and 30, which must be skipped. Adding 7 turns
  // Black's negative piece codes into valid rows. Full castling rights add nothing to this key.
  for (int sq = 21; sq <= 98; ++sq)
    if (pos.board[sq] != EMPTY && pos.board[sq] != OFF_BOARD)
      expected ^= zobrist[pos.board[sq] + 7][sq];
  EXPECT_EQ(pos.position_key, expected);
  for (auto& row : zobrist) EXPECT_EQ(row[99], 0u);
}

TEST_F(PositionStateTest, EveryNewGameDrawsNewKeysAndClearsTables) {
  std::uint64_t first_key = pos.position_key;
  std::uint64_t first_side = zobrist_side[WHITE];
  // Dirties the start of one table and the 16 bytes ending at 8 MiB in the other, so that a
  // partial clear shows.
  std::memset(transposition_table, 0xAB, 1000);
  std::memset(reinterpret_cast<unsigned char*>(eval_cache) + 8 * 1024 * 1024 - 16, 0xCD, 16);
  new_game();
  EXPECT_NE(pos.position_key, first_key);
  EXPECT_NE(zobrist_side[WHITE], first_side);
  EXPECT_TRUE(key_matches_scratch());
  EXPECT_TRUE(tables_all_zero());
}

TEST_F(PositionStateTest, SquareDistance) {
  EXPECT_EQ(square_distance[21][98], 7);
  // The distance is the larger of the file and rank differences, so the diagonal step from e1 to
  // f2 counts 1, not 2.
  EXPECT_EQ(square_distance[25][36], 1);
  EXPECT_EQ(square_distance[44][44], 0);
  EXPECT_EQ(square_distance[A1][H1], 7);
  // Cells off the board also give 0, so a zero alone does not prove that two squares are the same.
  EXPECT_EQ(square_distance[0][25], 0);
}

}  // namespace
