#include "eval/pieces.h"

#include <cstdlib>

#include "eval_position.h"
#include "ui/notation.h"

namespace {

constexpr int MIDDLE = 0;
constexpr int END = 1;

class PieceTest : public EvalPosition {
 protected:
  // The full evaluation leaves the working data (pawn files, piece lists, type
  // counts) that the piece terms read; it must have scanned the board for that.
  void scan(const char* fen) {
    const long before = eval_counters.full_evals;
    score(fen);
    ASSERT_EQ(eval_counters.full_evals, before + 1) << fen;
  }

  int term(const char* square, int form) {
    const int sq = parse_square(square);
    const Side side = pos.board[sq] > 0 ? WHITE : BLACK;
    const bool middle = form == MIDDLE;
    switch (std::abs(pos.board[sq])) {
      case KNIGHT:
        return middle ? knight_term_middlegame(e, sq, side) : knight_term_endgame(e, sq, side);
      case BISHOP:
        return middle ? bishop_term_middlegame(e, sq, side) : bishop_term_endgame(e, sq, side);
      case ROOK:
        return middle ? rook_term_middlegame(e, sq, side) : rook_term_endgame(e, sq, side);
      case QUEEN:
        return middle ? queen_term_middlegame(e, sq, side) : queen_term_endgame(e, sq, side);
    }
    ADD_FAILURE() << "no piece on " << square;
    return 0;
  }
};

struct TermCase {
  const char* fen;
  const char* square;  // upper case, as the console parses it
  int middle;
  int end;
};

// Rook and queen terms depend on development; the middlegame value is the one
// with the development count given.
struct GatedCase {
  const char* fen;
  const char* square;
  int development;
  int middle;
  int end;
};

TEST_F(PieceTest, KnightTerms) {
  const TermCase cases[] = {
      // At home: -20, centre 2 (c3), two free squares.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "B1", -18, -18},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "G8", -18, -18},
      // f5: 10 + centre 8 + eight free squares 16, three steps from the king 10.
      {"6k1/7p/8/5N2/8/8/P7/4K3 w - - 0 1", "F5", 44, 34},
      {"4k3/p7/8/8/5n2/8/7P/6K1 b - - 0 1", "F4", 44, 34},
  };
  for (const TermCase& c : cases) {
    scan(c.fen);
    EXPECT_EQ(term(c.square, MIDDLE), c.middle) << c.fen;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
  }
}

TEST_F(PieceTest, TrappedBishopsHaveOwnValuesPerColour) {
  const TermCase cases[] = {
      {"4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", "A7", -130, -140},
      {"4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", "A7", -270, -180},
      {"1B2k3/2p5/1p6/8/8/8/8/4K3 w - - 0 1", "B8", -270, -180},
      {"4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", "H7", -70, -140},
      {"4k3/5p1B/6p1/8/8/8/8/4K3 w - - 0 1", "H7", -110, -180},
      {"4k1B1/5p2/6p1/8/8/8/8/4K3 w - - 0 1", "G8", -110, -180},
      {"4k3/8/8/8/8/1P6/b7/4K3 b - - 0 1", "A2", -130, -140},
      {"4k3/8/8/8/8/1P6/b1P5/4K3 b - - 0 1", "A2", -170, -180},
      {"4k3/8/8/8/8/1P6/2P5/1b2K3 b - - 0 1", "B1", -170, -180},
      {"4k3/8/8/8/8/6P1/7b/4K3 b - - 0 1", "H2", -130, -140},
      {"4k3/8/8/8/8/6P1/5P1b/4K3 b - - 0 1", "H2", -170, -180},
      {"4k3/8/8/8/8/6P1/5P2/4K1b1 b - - 0 1", "G1", -170, -180},
  };
  for (const TermCase& c : cases) {
    scan(c.fen);
    EXPECT_EQ(term(c.square, MIDDLE), c.middle) << c.fen;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
  }
}

TEST_F(PieceTest, BishopTerms) {
  const TermCase cases[] = {
      // a6 cut off by b5: -40 - 10, two free squares -2, tropism 5; endgame -10 - 2.
      {"4k3/8/B7/1p6/8/8/8/4K3 w - - 0 1", "A6", -47, -12},
      {"4k3/8/8/8/1P6/b7/8/4K3 b - - 0 1", "A3", -47, -12},
      // Free: 10 - 10, centre 4 (c4, d3), seven squares 10, tropism 5.
      {"4k3/7p/B7/8/8/8/8/4K3 w - - 0 1", "A6", 19, 4},
      // h4 is -15 for White, but h5 is -10 for Black: 10 - 15 + 2 + 8 + 5.
      {"4k3/p7/8/8/7B/8/8/4K3 w - - 0 1", "H4", 10, -5},
      {"4k3/8/8/7b/8/8/P7/4K3 b - - 0 1", "H5", 15, 0},
  };
  for (const TermCase& c : cases) {
    scan(c.fen);
    EXPECT_EQ(term(c.square, MIDDLE), c.middle) << c.fen;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
  }
}

// Only the ordinary endgame bishop term records its square colour.
TEST_F(PieceTest, BishopColourRecordedByTheOrdinaryEndgameTerm) {
  scan("4k3/7p/B7/8/8/8/8/4K3 w - - 0 1");
  e.bishop_colour[WHITE] = BISHOP_COLOUR_UNSET;
  term("A6", MIDDLE);
  EXPECT_EQ(e.bishop_colour[WHITE], BISHOP_COLOUR_UNSET);
  term("A6", END);
  EXPECT_EQ(e.bishop_colour[WHITE], 0);  // a6 is light

  scan("4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1");
  e.bishop_colour[WHITE] = BISHOP_COLOUR_UNSET;
  term("A7", END);
  EXPECT_EQ(e.bishop_colour[WHITE], BISHOP_COLOUR_UNSET);
}

TEST_F(PieceTest, RookTerms) {
  const GatedCase cases[] = {
      // Open d-file away from the king: 4 + 30, centre 12, twelve squares 20; endgame 40.
      {"6k1/p7/8/8/8/8/P7/3R2K1 w - - 0 1", "D1", 7, 66, 76},
      {"6k1/p7/8/8/8/8/P7/3R2K1 w - - 0 1", "D1", 5, 4, 76},
      // Half-open: 10 in both forms; ten squares 16.
      {"6k1/p2p4/8/8/8/8/P7/3R2K1 w - - 0 1", "D1", 7, 42, 42},
      // Open f-file next to the black king: 10 + 30 (endgame 10 + 40).
      {"6k1/p7/8/8/8/8/P7/K4R2 w - - 0 1", "F1", 7, 70, 80},
      // Black only counts files next to the white king, without the extra 10.
      {"k4r2/p7/8/8/8/8/P7/6K1 b - - 0 1", "F8", 7, 60, 70},
      {"3r2k1/p7/8/8/8/8/P7/6K1 b - - 0 1", "D8", 7, 36, 36},
      // Seventh rank: 4 + 30 + 30, centre 12, thirteen squares 22, tropism 10.
      {"6k1/p2R4/8/8/8/8/P7/6K1 w - - 0 1", "D7", 7, 108, 108},
  };
  for (const GatedCase& c : cases) {
    scan(c.fen);
    e.development_count[WHITE] = e.development_count[BLACK] = c.development;
    EXPECT_EQ(term(c.square, MIDDLE), c.middle) << c.fen << " " << c.development;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
  }
}

// A rook in the corner behind an uncastled king that has stepped aside.
TEST_F(PieceTest, TrappedRookInTheMiddlegameOnly) {
  struct TrapCase {
    const char* fen;
    const char* square;
    Side side;
    int end;
  };
  const TrapCase cases[] = {
      // Endgame: -5, one free square -6.
      {"4k3/8/8/8/8/8/6PP/5K1R w - - 0 1", "H1", WHITE, -11},
      {"4k3/8/8/8/8/8/PP6/R1K5 w - - 0 1", "A1", WHITE, -11},
      {"5k1r/6pp/8/8/8/8/8/4K3 b - - 0 1", "H8", BLACK, -11},
  };
  for (const TrapCase& c : cases) {
    scan(c.fen);
    pos.has_castled[c.side] = 0;
    e.development_count[c.side] = 7;
    EXPECT_EQ(term(c.square, MIDDLE), -80) << c.fen;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
    pos.has_castled[c.side] = 1;
    e.development_count[c.side] = 0;
    EXPECT_EQ(term(c.square, MIDDLE), -5) << c.fen;
  }
}

TEST_F(PieceTest, QueenTerms) {
  const GatedCase cases[] = {
      // Out before development: -20; developed: centre 28, 26 squares 16, tropism 15.
      {"4k3/p7/8/8/3Q4/8/P7/4K3 w - - 0 1", "D4", 5, -20, 59},
      {"4k3/p7/8/8/3Q4/8/P7/4K3 w - - 0 1", "D4", 6, 59, 59},
      {"4k3/p7/8/3q4/8/8/P7/4K3 b - - 0 1", "D5", 5, -20, 59},
      // On rank 7 of the board: +10 for both colours, +20 more for White's seventh.
      {"4k3/p2Q4/8/8/8/8/P7/4K3 b - - 0 1", "D7", 7, 44, 64},
      {"4k3/p2q4/8/8/8/8/P7/4K3 b - - 0 1", "D7", 7, 44, 44},
      {"4k3/p2q4/8/8/8/8/P7/4K3 b - - 0 1", "D7", 5, 0, 44},
  };
  for (const GatedCase& c : cases) {
    scan(c.fen);
    e.development_count[WHITE] = e.development_count[BLACK] = c.development;
    EXPECT_EQ(term(c.square, MIDDLE), c.middle) << c.fen << " " << c.development;
    EXPECT_EQ(term(c.square, END), c.end) << c.fen;
  }
}

TEST_F(PieceTest, KnightOutposts) {
  struct OutpostCase {
    const char* fen;
    const char* square;
    Side side;
    int value;
  };
  const OutpostCase cases[] = {
      // d5 backed by e4, no black minor piece: 16 + 16 + 8.
      {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 40},
      {"4k3/8/8/4p3/3n4/8/8/4K3 b - - 0 1", "D4", BLACK, 40},
      // One bishop on the outpost's colour can challenge it: 16 + 8.
      {"2b1k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 24},
      {"4k3/8/8/4p3/3n4/8/8/2B1K3 b - - 0 1", "D4", BLACK, 24},
      // One bishop on the other colour never can.
      {"4kb2/8/8/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 40},
      {"4k3/8/8/4p3/3n4/8/8/4KB2 b - - 0 1", "D4", BLACK, 40},
      // A knight or two bishops: the smaller bonus.
      {"4k1n1/8/8/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 24},
      {"2b1kb2/8/8/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 24},
      // A black pawn ahead on the c-file takes the base away.
      {"4k3/8/2p5/3N4/4P3/8/8/4K3 w - - 0 1", "D5", WHITE, 24},
      // Standing in front of an enemy pawn counts like a backing pawn.
      {"4k3/8/3p4/3N4/8/8/8/4K3 w - - 0 1", "D5", WHITE, 40},
      {"4k3/7p/8/3N4/8/8/8/4K3 w - - 0 1", "D5", WHITE, 16},
      {"4k3/7p/8/1N6/8/8/8/4K3 w - - 0 1", "B5", WHITE, 0},
  };
  for (const OutpostCase& c : cases) {
    scan(c.fen);
    EXPECT_EQ(knight_outpost(e, parse_square(c.square), c.side), c.value) << c.fen;
  }
}

// The step after the lists looks at the first and the last knight only.
TEST_F(PieceTest, OutpostsOfTheRecordedKnights) {
  scan("4k3/7p/8/3NN3/4P3/8/8/4K3 w - - 0 1");
  EXPECT_EQ(knight_outposts(e, WHITE), 40 + 16);
  scan("4k3/7p/8/2NNN3/4P3/8/8/4K3 w - - 0 1");
  EXPECT_EQ(knight_outposts(e, WHITE), 8 + 16);
  EXPECT_EQ(knight_outposts(e, BLACK), 0);
}

TEST_F(PieceTest, AdjustmentsByPawnCount) {
  scan("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // Eight pawns: knights 2 * 18, rooks 2 * -36, and in the middlegame both pairs.
  EXPECT_EQ(pawn_count_adjust_middlegame(e, WHITE), 36 - 72 - 10 - 16);
  EXPECT_EQ(pawn_count_adjust_middlegame(e, BLACK), 36 - 72 - 10 - 16);
  EXPECT_EQ(pawn_count_adjust_endgame(e, WHITE), 36 - 72);
  scan("4k3/8/8/8/8/8/PPP5/RNN1K3 w - - 0 1");
  // Three pawns: knights 2 * -12, the rook 24.
  EXPECT_EQ(pawn_count_adjust_middlegame(e, WHITE), -24 + 24 - 10);
  EXPECT_EQ(pawn_count_adjust_endgame(e, WHITE), 0);
  EXPECT_EQ(pawn_count_adjust_endgame(e, BLACK), 0);
}

TEST_F(PieceTest, RookAndQueenCooperation) {
  struct CoopCase {
    const char* fen;
    Side side;
    int value;
  };
  const CoopCase cases[] = {
      {"6k1/p7/8/8/8/8/P2R4/3R2K1 w - - 0 1", WHITE, 30},
      {"6k1/p2p4/8/8/8/8/P2R4/3R2K1 w - - 0 1", WHITE, 0},
      {"6k1/pRR5/8/8/8/8/P7/6K1 w - - 0 1", WHITE, 40},
      {"8/pRR5/6k1/8/8/8/P7/6K1 w - - 0 1", WHITE, 30},
      {"6k1/p7/8/8/3Q4/8/P7/3R2K1 w - - 0 1", WHITE, 20},
      {"6k1/pRQ5/8/8/8/8/P7/6K1 w - - 0 1", WHITE, 30},
      // With two rooks recorded the queen is not looked at.
      {"6k1/p7/8/8/3Q4/8/P2R4/3R2K1 w - - 0 1", WHITE, 30},
      {"6k1/p7/8/8/8/8/Prr5/6K1 b - - 0 1", BLACK, 40},
      {"6k1/p7/8/8/8/6K1/Prr5/8 b - - 0 1", BLACK, 30},
  };
  for (const CoopCase& c : cases) {
    scan(c.fen);
    // Developed sides: the middlegame terms record their rooks and queen.
    e.development_count[c.side] = 7;
    e.first_rook[c.side] = e.last_rook[c.side] = e.last_queen[c.side] = 0;
    for_each_square(pieces_of_type(c.side, ROOK),
                    [&](int sq) { rook_term_middlegame(e, sq, c.side); });
    for_each_square(pieces_of_type(c.side, QUEEN),
                    [&](int sq) { queen_term_middlegame(e, sq, c.side); });
    EXPECT_EQ(rook_queen_cooperation(e, c.side), c.value) << c.fen;
  }
}

}  // namespace
