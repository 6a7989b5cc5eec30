// Attack tests: rays stop at the first piece, pawns attack diagonally only.
#include "board/attacks.h"

#include <random>
#include <vector>

#include "board/geometry.h"
#include "board/make_move.h"
#include "legal_moves.h"
#include "position_fixture.h"

namespace {

using AttacksTest = PositionTest;

struct AttackCase {
  const char* fen;
  const char* square;
  Side side;
  int attacked;
};

const AttackCase attack_cases[] = {
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "d5", WHITE, 1},
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "f5", WHITE, 1},
    {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "e5", WHITE, 0},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d4", BLACK, 1},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "f4", BLACK, 1},
    {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e4", BLACK, 0},
    {"4k3/8/8/8/P7/8/8/R3K3 w - - 0 1", "a5", WHITE, 0},   // own piece blocks
    {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", "a5", WHITE, 0},   // enemy piece blocks
    {"4k3/8/8/8/p7/8/8/R3K3 w - - 0 1", "a4", WHITE, 1},   // the blocker itself
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "h8", WHITE, 0},
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a8", WHITE, 1},
    {"4k3/8/8/8/8/8/8/4K2B w - - 0 1", "a8", WHITE, 1},
    {"4k3/1R6/8/8/8/8/8/4K2B w - - 0 1", "a8", WHITE, 0},  // a rook on a diagonal blocks
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "b3", WHITE, 1},
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "c2", WHITE, 1},
    {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "h2", WHITE, 0},
    {"4k3/8/8/8/8/8/8/4K2N w - - 0 1", "g3", WHITE, 1},
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d2", WHITE, 1},   // next to the king
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", WHITE, 0},   // the king's own square
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d7", BLACK, 1},
    {"4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1", "d2", WHITE, 1},  // the queen defended by the king
    {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", "h8", BLACK, 0},
    {"4k3/8/8/8/8/8/8/4K2Q w - - 0 1", "a8", WHITE, 1},
};

TEST_F(AttacksTest, SquareAttacked) {
  for (const AttackCase& c : attack_cases) {
    load(c.fen);
    EXPECT_EQ(square_attacked(square_of(c.square), c.side), c.attacked) << c.fen << " " << c.square;
  }
}

TEST_F(AttacksTest, KingSafeAfterMove) {
  load("4k3/8/8/8/8/3q4/8/4K3 w - - 0 1");
  generate_moves();
  make_move(entry("e1d2"));
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
  generate_moves();
  make_move(entry("e1f2"));
  EXPECT_EQ(king_safe_after_move(), 1);
  unmake_move();
  load("8/8/8/3k4/8/4K3/8/8 w - - 0 1");
  generate_moves();
  make_move(entry("e3e4"));
  EXPECT_EQ(king_safe_after_move(), 0);
  unmake_move();
}

// The attack test reads lines and jumps from the pieces' bits; this walks them
// on the board, one step at a time, as the rules say.
bool walked_attack(int square, Side s) {
  for (int step : QUEEN_STEPS) {
    int code = pos.board[first_occupied(square, step)];
    int slider = step == 1 || step == -1 || step == 10 || step == -10 ? ROOK : BISHOP;
    if (code == s * QUEEN || code == s * slider) return true;
  }
  for (int step : KNIGHT_STEPS)
    if (pos.board[square + step] == s * KNIGHT) return true;
  for (int step : KING_STEPS)
    if (pos.board[square + step] == s * KING) return true;
  return pos.board[square - 9 * s] == s * PAWN || pos.board[square - 11 * s] == s * PAWN;
}

TEST_F(AttacksTest, SquareAttackedMatchesTheWalkOverRandomLines) {
  const char* starts[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - 0 1",
  };
  std::mt19937 random(11u);
  for (const char* fen : starts) {
    for (int line = 0; line < 8; ++line) {
      load(fen);
      walk_random_line(random, MAX_PLY - 2, [fen] {
        for (int sq = A1; sq <= H8; ++sq) {
          if (pos.board[sq] == OFF_BOARD) continue;
          for (Side s : BOTH_SIDES)
            ASSERT_EQ(square_attacked(sq, s), walked_attack(sq, s) ? 1 : 0) << fen << " " << sq;
        }
      });
    }
  }
}

// The line-based answers against the full scans, over every pseudo-legal move
// of a few plies of tactical positions: pins, checks, discovered checks,
// castling, en passant and promotions, and checks answered by a piece, by
// squares told once for the position. Every move is also judged before it is
// made, and the board must come back from that unchanged; moves of a piece other
// than the king are read before they are made the perft's way too.
int line_answers_differ(int depth) {
  int in_check = square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move);
  generate_moves();
  int differ = 0;
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    const Move m = pos.move_stack[i];
    bool readable_before =
        !in_check && m.from != pos.king_square[pos.side_to_move] && m.ep_victim == 0;
    int safe_before = readable_before ? piece_move_keeps_king_safe(m) : 0;
    const Snapshot before = take_snapshot();
    MoveVerdict verdict = judge_move(m, in_check);
    MoveVerdict listed =
        judge_move(m, in_check, in_check ? check_answer_squares(pos.side_to_move) : 0);
    differ += !(take_snapshot() == before) || !piece_bits_match_board();
    differ += listed.safe != verdict.safe || listed.gives_check != verdict.gives_check;
    make_move(i);
    int safe = king_safe_after_move();
    differ += king_safe_after(m, in_check) != safe;
    differ += verdict.safe != static_cast<bool>(safe);
    if (readable_before) differ += safe_before != safe;
    if (safe) {
      int checks = square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move);
      differ += verdict.gives_check != static_cast<bool>(checks);
      if (depth > 1) differ += line_answers_differ(depth - 1);
    }
    unmake_move();
  }
  return differ;
}

TEST_F(AttacksTest, LineAnswersMatchFullScans) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "4k3/8/8/2KPp2q/8/8/8/8 w - e6 0 1",
      "3k4/8/8/8/Q2Pp1r1/8/8/4K3 b - d3 0 1",
      "7b/8/8/3Pp3/8/8/1K6/7k w - e6 0 1",
      "5k2/8/8/8/8/8/8/4K2R w K - 0 1",
      "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1",
      "4k3/4r3/8/8/8/8/4K3/8 w - - 0 1",     // the king steps back along the checking line
      "4k3/8/8/8/8/8/4K3/4R3 w - - 0 1",     // the king uncovers its rook
      "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",   // the pinned rook moves along the pin
      "4k3/8/8/8/8/8/4P3/4R2K w - - 0 1",    // the pawn stays on the rook's line
      "8/8/8/3pP3/4K3/8/8/7k w - d6 0 1",    // the checking pawn taken en passant
      "4k3/8/8/b7/8/8/5N2/4K2r w - - 0 1",     // double check: only the king may move
      "4k3/8/8/8/1b2r3/8/3N4/4K3 w - - 0 1",   // the pinned knight could take the checker
      "4k3/8/8/8/4r2b/8/3N1B2/4K3 w - - 0 1",  // the pinned bishop could block the check
      "4k3/8/8/8/8/3n4/2P5/B3K2r w - - 0 1",   // double check by a knight and a rook
      "k7/8/8/8/8/8/5p2/4K1Q1 w - - 0 1",      // a pawn's check, its taker on the back rank
  };
  for (const char* fen : fens) {
    load(fen);
    EXPECT_EQ(line_answers_differ(3), 0) << fen;
  }
}

}  // namespace
