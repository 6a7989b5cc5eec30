// Make and unmake: incremental key and counters, and exact restoration.
#include "board/make_move.h"

#include <algorithm>
#include <random>
#include <vector>

#include "board/attacks.h"
#include "legal_moves.h"
#include "position_fixture.h"

namespace {

class MakeMoveTest : public PositionTest {
 protected:
  // Plays the texts from left to right, so each one must name a move of the position that the ones
  // before it left.
  static void play_all(std::initializer_list<const char*> line) {
    for (const char* text : line) play(text);
  }
};

// Between them these give castling rights to both sides, to one or to neither, and pawns one step
// from promotion, so random lines soon reach the special moves.
const char* const line_starts[] = {
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// Random legal lines as deep as the per-ply tables allow. At every node every
// generated move is made and taken back, and the chosen line is unwound at the end.
TEST_F(MakeMoveTest, RandomLinesRestoreEveryStateItem) {
  // The fixed seed makes every run draw the same lines, so a failure can be repeated.
  std::mt19937 random(20261222u);
  for (const char* fen : line_starts) {
    for (int line = 0; line < 20; ++line) {
      load(fen);
      std::vector<Snapshot> path;
      for (int ply = 0; ply < MAX_PLY - 2; ++ply) {
        Snapshot here = take_snapshot();
        generate_moves();
        std::vector<int> legal;
        // The bounds are read again on each turn from the current ply, so they hold only because
        // every make_move in the body is paired with an unmake_move.
        for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
          make_move(i);
          ASSERT_TRUE(key_matches_scratch()) << fen << " " << move_text(pos.move_stack[i]);
          ASSERT_TRUE(counters_match_board()) << fen << " " << move_text(pos.move_stack[i]);
          ASSERT_TRUE(piece_bits_match_board()) << fen << " " << move_text(pos.move_stack[i]);
          // The generator also writes moves that leave the king attacked; this asks about the move
          // just made, so it must come before the take-back.
          if (king_safe_after_move()) legal.push_back(i);
          unmake_move();
          ASSERT_TRUE(take_snapshot() == here) << fen << " " << move_text(pos.move_stack[i]);
          ASSERT_TRUE(piece_bits_match_board()) << fen << " " << move_text(pos.move_stack[i]);
        }
        // Mate or stalemate ends the line, and the remainder below never divides by zero.
        if (legal.empty()) break;
        make_move(legal[random() % legal.size()]);
        path.push_back(here);
      }
      for (; !path.empty(); path.pop_back()) {
        unmake_move();
        ASSERT_TRUE(take_snapshot() == path.back()) << fen;
      }
    }
  }
}

// Game moves as the console plays them, far past the depth of any search line:
// the history takes them all and gives every position back on the way down.
TEST_F(MakeMoveTest, LongGamesUnwindToTheStart) {
  std::mt19937 random(17u);
  for (int game = 0; game < 3; ++game) {
    new_game();
    std::vector<Snapshot> history_of_game;
    for (int ply = 0; ply < 600; ++ply) {
      // Each game move starts again at ply 0, so 600 of them stay within the tables kept per ply.
      // It must come before the snapshot and the generation, which then fills the range from
      // first_move[0] to first_move[1].
      pos.search_ply = 0;
      Snapshot here = take_snapshot();
      generate_moves();
      std::vector<int> legal;
      for (int i = pos.first_move[0]; i < pos.first_move[1]; ++i) {
        make_move(i);
        if (king_safe_after_move()) legal.push_back(i);
        unmake_move();
      }
      if (legal.empty()) break;
      history_of_game.push_back(here);
      make_move(legal[random() % legal.size()]);
      ASSERT_TRUE(key_matches_scratch());
      ASSERT_TRUE(counters_match_board());
    }
    for (; !history_of_game.empty(); history_of_game.pop_back()) {
      // unmake_move steps the ply down, so starting from 1 brings it back to 0, where it stood
      // when the snapshot was taken.
      pos.search_ply = 1;
      unmake_move();
      ASSERT_TRUE(take_snapshot() == history_of_game.back()) << pos.game_ply;
    }
  }
}

// The squares of the side's pieces in the order a scan of the mailbox meets them:
// White from a1 upward, Black from h8 downward.
std::vector<int> mailbox_order(Side s) {
  // Rows are ten cells apart, so the walk from a1 to h8 crosses border cells: between h1 (28) and
  // a2 (31) lie 29 and 30. These and empty squares are ruled out before the code is asked for its
  // side.
  std::vector<int> squares;
  for (int sq = A1; sq <= H8; ++sq)
    if (pos.board[sq] != EMPTY && pos.board[sq] != OFF_BOARD && side_of_code(pos.board[sq]) == s)
      squares.push_back(sq);
  if (s == BLACK) std::reverse(squares.begin(), squares.end());
  return squares;
}

std::vector<int> visited_order(Side s) {
  std::vector<int> squares;
  for_each_own_piece(s, [&](int sq) { squares.push_back(sq); });
  return squares;
}

// Long random walks of moves, take-backs and passes (the side changes, the pieces
// stay): the pieces' bits, by side and by type, always agree with the mailbox,
// and the piece scan of either side visits exactly the squares a mailbox scan
// would, in the same order.
TEST_F(MakeMoveTest, MenBitsFollowMovesTakeBacksAndPasses) {
  // The newest step is last in done, while saved_ep has an entry for passes only; the two must be
  // popped in step.
  enum class Step { MOVE, PASS };
  std::mt19937 random(9u);
  for (const char* fen : line_starts) {
    load(fen);
    std::vector<Step> done;
    std::vector<int> saved_ep;
    // Needs at least one step in done; both callers check that first.
    auto take_back = [&] {
      if (done.back() == Step::MOVE) {
        unmake_move();
      } else {
        pos.side_to_move = -pos.side_to_move;
        pos.ep_square = saved_ep.back();
        saved_ep.pop_back();
      }
      done.pop_back();
    };
    for (int step = 0; step < 3000; ++step) {
      ASSERT_TRUE(piece_bits_match_board()) << fen << " step " << step;
      for (Side s : BOTH_SIDES) ASSERT_EQ(visited_order(s), mailbox_order(s)) << fen;
      // Rolls 0 to 2 take back, 3 passes and 4 to 7 move. With nothing to take back, 0 to 2 move
      // as well; at the ply limit any roll takes back. Moves outnumber take-backs, so the walk
      // tends to go deeper.
      int roll = static_cast<int>(random() % 8);
      if (!done.empty() && (roll < 3 || pos.search_ply >= MAX_PLY - 2)) {
        take_back();
      } else if (roll == 3) {
        // An en passant target is good for the next move only, so a pass drops it and keeps the
        // old one for the take-back.
        saved_ep.push_back(pos.ep_square);
        pos.side_to_move = -pos.side_to_move;
        pos.ep_square = 0;
        done.push_back(Step::PASS);
      } else {
        std::vector<int> legal = legal_move_indices();
        // With no legal move the step is spent unchanged; a later roll takes back or passes.
        if (legal.empty()) continue;
        make_move(legal[random() % legal.size()]);
        done.push_back(Step::MOVE);
      }
    }
    while (!done.empty()) take_back();
    // The loop checks before each step, so the last step and the unwinding are checked only here.
    ASSERT_TRUE(piece_bits_match_board()) << fen;
  }
}

TEST_F(MakeMoveTest, EnPassantKeyOnlyAfterDoublePush) {
  play("e2e3");
  EXPECT_EQ(pos.ep_square, 0);
  EXPECT_TRUE(key_matches_scratch());
  play("d7d5");
  EXPECT_EQ(pos.ep_square, square_of("d6"));
  std::uint64_t with_target = pos.position_key;
  pos.ep_square = 0;
  compute_key();
  // XOR undoes itself, so the two keys differ by exactly the d6 term. It is in the key although no
  // white pawn stands ready to take on d6.
  EXPECT_EQ(with_target, pos.position_key ^ zobrist_ep[square_of("d6")]);
}

TEST_F(MakeMoveTest, TranspositionsAndRepetitionsShareKeys) {
  std::uint64_t start = pos.position_key;
  play_all({"g1f3", "g8f6", "b1c3", "b8c6"});
  std::uint64_t one_order = pos.position_key;
  load(START_FEN);
  play_all({"b1c3", "b8c6", "g1f3", "g8f6"});
  EXPECT_EQ(pos.position_key, one_order);
  load(START_FEN);
  play_all({"g1f3", "g8f6", "f3g1", "f6g8"});
  // The key matches although the halfmove clock has gone from 0 to 4, so the clock is no part of
  // it.
  EXPECT_EQ(pos.position_key, start);
  EXPECT_EQ(pos.halfmove_clock, 4);
}

TEST_F(MakeMoveTest, EnPassantRemovesThePassedPawn) {
  load("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  // The record gives 0, which would hide the reset; with 7 set before the snapshot, the capture
  // must clear it and the take-back restore it.
  pos.halfmove_clock = 7;
  Snapshot before = take_snapshot();
  play("e5d6");
  EXPECT_EQ(pos.board[square_of("d5")], EMPTY);
  EXPECT_EQ(pos.board[square_of("d6")], PAWN);
  EXPECT_EQ(pos.material[BLACK], 0);
  EXPECT_EQ(pos.pawn_count[BLACK], 0);
  EXPECT_EQ(pos.halfmove_clock, 0);
  EXPECT_TRUE(key_matches_scratch());
  unmake_move();
  EXPECT_EQ(take_snapshot(), before);
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndSetsTheFlag) {
  load("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Snapshot before = take_snapshot();
  play("e1g1");
  EXPECT_EQ(pos.board[H1], EMPTY);
  EXPECT_EQ(pos.board[F1], ROOK);
  EXPECT_EQ(pos.king_square[WHITE], G1);
  EXPECT_EQ(pos.has_castled[WHITE], 1);
  EXPECT_TRUE(key_matches_scratch());
  play("e8c8");
  EXPECT_EQ(pos.board[A8], EMPTY);
  EXPECT_EQ(pos.board[D8], -ROOK);
  EXPECT_EQ(pos.has_castled[BLACK], 1);
  EXPECT_TRUE(key_matches_scratch());
  // Castling is one move, rook included, so two take-backs undo both sides, Black's first.
  unmake_move();
  unmake_move();
  EXPECT_EQ(take_snapshot(), before);
}

TEST_F(MakeMoveTest, PromotionChangesCountersAndIsTakenBack) {
  load("8/4P3/8/8/8/8/k7/4K3 w - - 0 1");
  Snapshot before = take_snapshot();
  play("e7e8q");
  EXPECT_EQ(pos.board[E8], QUEEN);
  // The pawn's value leaves and the queen's arrives, so the gain is their difference. piece_count
  // rises by one because pawns are counted apart.
  EXPECT_EQ(pos.material[WHITE], before.material[WHITE] + 890);
  EXPECT_EQ(pos.pawn_count[WHITE], before.pawn_count[WHITE] - 1);
  EXPECT_EQ(pos.piece_count[WHITE], before.piece_count[WHITE] + 1);
  EXPECT_TRUE(key_matches_scratch());
  unmake_move();
  EXPECT_EQ(pos.board[square_of("e7")], PAWN);
  EXPECT_EQ(take_snapshot(), before);
}

TEST_F(MakeMoveTest, CapturePromotionRestoresTheVictim) {
  load("3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1");
  Snapshot before = take_snapshot();
  play("e7d8n");
  EXPECT_EQ(pos.board[D8], KNIGHT);
  // The rook was Black's only man beside the king, and the king adds nothing to either total.
  EXPECT_EQ(pos.material[BLACK], 0);
  EXPECT_EQ(pos.piece_count[BLACK], 0);
  EXPECT_TRUE(key_matches_scratch());
  unmake_move();
  EXPECT_EQ(take_snapshot(), before);
}

TEST_F(MakeMoveTest, MoveCountersRememberAReturningRook) {
  load("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  play_all({"h1h2", "e8d8", "h2h1"});
  // h1 starts at 0 because of the castling right; the rook's leaving and its return each add one,
  // so a rook back home still shows that it moved.
  EXPECT_EQ(pos.square_move_count[H1], 2);
  unmake_move();
  unmake_move();
  unmake_move();
  EXPECT_EQ(pos.square_move_count[H1], 0);
  // h2 carries no right and so starts at 1, not 0; that is the value the take-backs must restore.
  EXPECT_EQ(pos.square_move_count[square_of("h2")], 1);
}

}  // namespace
