#include <cctype>
#include <sstream>
#include <string>

#include "eval_position.h"

namespace {

using EvaluateTest = EvalPosition;

// White a knight up, both sides with 2170 or more non-pawn material: margin 150.
const char* const KNIGHT_UP = "rnbqkb1r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Black without queen and a knight, below 2170: margin 320.
const char* const QUEEN_UP = "r1b1kb1r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct LazyCase {
  const char* fen;
  int alpha_above_balance;  // alpha = balance + this, beta = alpha + 1
  int lazy;
};

TEST_F(EvaluateTest, LazyExitOutsideTheMarginOnly) {
  const LazyCase cases[] = {
      {KNIGHT_UP, 200, 1}, {KNIGHT_UP, 151, 1}, {KNIGHT_UP, 150, 0},
      {QUEEN_UP, 200, 0},  {QUEEN_UP, 320, 0},  {QUEEN_UP, 321, 1},
      {KNIGHT_UP, -152, 1}, {KNIGHT_UP, -151, 0},  // beta = balance - 150 and - 151 + 1
  };
  for (const LazyCase& c : cases) {
    setup_position(c.fen);
    int balance = pos.material[WHITE] - pos.material[BLACK];
    int alpha = balance + c.alpha_above_balance;
    long short_before = eval_counters.short_evals, full_before = eval_counters.full_evals;
    int v = evaluate(alpha, alpha + 1);
    EXPECT_EQ(eval_counters.short_evals - short_before, c.lazy)
        << c.fen << " " << c.alpha_above_balance;
    EXPECT_EQ(eval_counters.full_evals - full_before, 1 - c.lazy)
        << c.fen << " " << c.alpha_above_balance;
    if (c.lazy) {
      EXPECT_EQ(v, balance);
    }
  }
}

TEST_F(EvaluateTest, EndgameLazyMarginIs320) {
  const char* const fen = "4k3/pppp4/8/8/8/8/PPPPPPPP/R3K3 w - - 0 1";  // 1320 against 400
  setup_position(fen);
  long short_before = eval_counters.short_evals, full_before = eval_counters.full_evals;
  evaluate(920 + 320, 920 + 321);
  EXPECT_EQ(eval_counters.short_evals, short_before);
  EXPECT_EQ(eval_counters.full_evals, full_before + 1);
  EXPECT_EQ(evaluate(920 + 321, 920 + 322), 920);
  EXPECT_EQ(eval_counters.short_evals, short_before + 1);
}

TEST_F(EvaluateTest, CacheAnswersTheSamePositionAndSideOnly) {
  setup_position(KNIGHT_UP);
  int first = evaluate(-32000, 32000);
  long short_before = eval_counters.short_evals, full_before = eval_counters.full_evals;
  EXPECT_EQ(evaluate(-32000, 32000), first);
  EXPECT_EQ(eval_counters.short_evals, short_before);
  EXPECT_EQ(eval_counters.full_evals, full_before);
  EXPECT_EQ(eval_cache_probe(), first);
  pos.side_to_move = BLACK;  // same key, other side to move
  EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS);
  pos.side_to_move = WHITE;
}

TEST_F(EvaluateTest, CacheSlotIsReplacedByTheLastStore) {
  setup_position(KNIGHT_UP);
  eval_cache_store(77, WHITE);
  EXPECT_EQ(eval_cache_probe(), 77);
  eval_cache_store(-5, WHITE);
  EXPECT_EQ(eval_cache_probe(), -5);
  eval_cache_store(12, BLACK);
  EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS);
}

// A slot whose score or side another thread wrote after its key is no answer.
TEST_F(EvaluateTest, CacheSlotTornBetweenTwoStoresIsAMiss) {
  setup_position(KNIGHT_UP);
  EvalCacheEntry& slot = eval_cache_slot();
  eval_cache_store(77, WHITE);
  const EvalCacheEntry stored = slot;
  eval_cache_store(-5, BLACK);
  const EvalCacheEntry other = slot;
  for (const EvalCacheEntry& torn : {EvalCacheEntry{stored.key_check, other.data},
                                     EvalCacheEntry{other.key_check, stored.data}}) {
    slot = torn;
    for (Side side : {WHITE, BLACK}) {
      pos.side_to_move = side;
      EXPECT_EQ(eval_cache_probe(), EVAL_CACHE_MISS);
    }
  }
  pos.side_to_move = WHITE;
  slot = stored;
  EXPECT_EQ(eval_cache_probe(), 77);
}

struct BalanceCase {
  const char* fen;
  int balance;  // material_balance after the evaluation, side to move's view
};

// The endgame scales the balance down where the material is hard to convert.
TEST_F(EvaluateTest, EndgameScalesTheMaterialBalance) {
  const BalanceCase cases[] = {
      // Bishops on squares of opposite colours: halved.
      {"4k3/pp6/8/3b4/8/8/PPP5/2B1K3 w - - 0 1", 50},
      {"4k3/pp6/8/3b4/8/8/PPP5/2B1K3 b - - 0 1", -50},
      // Bishops on the same colour: kept.
      {"4k3/pp6/8/8/3b4/8/PPP5/2B1K3 w - - 0 1", 100},
      // Rook and bishop against rook, no pawns: a quarter.
      {"4k2r/8/8/8/8/8/8/R1B1K3 w - - 0 1", 82},
      // Two rooks against a rook: the larger edge stays.
      {"4k2r/8/8/8/8/8/8/R2RK3 w - - 0 1", 520},
      // Two bishops against a bishop: a quarter, rounded toward zero; against a
      // knight (320, below 321) the edge stays. Bishop and knight against a knight: a quarter.
      {"4kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", 82},
      {"4kb2/8/8/8/8/8/8/2B1KB2 b - - 0 1", -82},
      {"4k1n1/8/8/8/8/8/8/2B1KB2 w - - 0 1", 340},
      {"4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1", 82},
  };
  for (const BalanceCase& c : cases) {
    score(c.fen);
    EXPECT_EQ(e.material_balance, c.balance) << c.fen;
  }
}

struct ExtrasCase {
  const char* fen;
  int white;  // balance and material-level terms credited to each side
  int black;
};

TEST_F(EvaluateTest, MaterialLevelTermsPerSide) {
  const ExtrasCase cases[] = {
      // Middlegame, Black a rook short: +160 for the rook's worth, the side
      // ahead pays 8 for each of the 13 pieces left.
      {"1nbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQk - 0 1", 160 - 104, 0},
      // A knight against a rook: d = 200 (+50), and 200 ahead pays 8 * 12.
      {"rnbqkbn1/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w Qq - 0 1", 50 - 96, 0},
      // Two bishops against a rook: d = 140 matches no row, two minor pieces more do.
      {"rn1qk1nr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Qkq - 0 1", 50, 0},
      // Endgame: 10 a pawn, d = 340 (+50), trade -8 * 3, bishop pair against a
      // knight (+60), mating material (+100); Black one pawn (-50).
      {"4k3/p7/8/3n4/8/8/PP6/2B1KB2 w - - 0 1", 20 + 50 - 24 + 60 + 100, 10 - 50 + 100},
      // Queen against no queen (+30) and no pieces for Black.
      {"4k3/pp6/8/8/8/8/PP6/3QK3 w - - 0 1", 20 + 50 + 30 - 8 + 100, 20 + 100},
      // Pawn ending: the side with more pawns gets 90.
      {"8/pp3k2/2p5/8/8/8/PP3K2/8 w - - 0 1", 20 + 100, 30 + 90 + 100},
  };
  for (const ExtrasCase& c : cases) {
    score(c.fen);
    EXPECT_EQ(e.group_score[WHITE][EVAL_GROUP_EXTRAS], c.white) << c.fen;
    EXPECT_EQ(e.group_score[BLACK][EVAL_GROUP_EXTRAS], c.black) << c.fen;
  }
}

// The groups add up to the positional scores that the result combines.
TEST_F(EvaluateTest, GroupsAddUpToTheScore) {
  const char* const fens[] = {
      "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 6 5",
      "4k3/p7/8/3n4/8/8/PP6/2B1KB2 w - - 0 1",
  };
  for (const char* fen : fens) {
    int v = score(fen);
    PerSide<int> sum{};
    for (Side s : BOTH_SIDES)
      for (int g = 0; g < EVAL_GROUP_COUNT; g++) sum[s] += e.group_score[s][g];
    EXPECT_EQ(sum[WHITE], e.white_score) << fen;
    EXPECT_EQ(sum[BLACK], e.black_score) << fen;
    EXPECT_EQ(v, e.material_balance + pos.side_to_move * (e.white_score - e.black_score)) << fen;
  }
}

// The same position with colours exchanged: ranks reversed, case swapped,
// the other side to move, castling rights and en-passant square mirrored.
std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, ep;
  in >> placement >> side >> castling >> ep;
  std::string ranks[8];
  int rank = 0;
  for (char ch : placement) {
    if (ch == '/') rank++;
    else ranks[rank] += std::isupper(ch) ? std::tolower(ch) : std::toupper(ch);
  }
  std::string out = ranks[7];
  for (int r = 6; r >= 0; r--) out += "/" + ranks[r];
  for (char& ch : castling)
    if (ch != '-') ch = std::isupper(ch) ? std::tolower(ch) : std::toupper(ch);
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return out + (side == "w" ? " b " : " w ") + castling + " " + ep + " 0 1";
}

// Positions that avoid the terms where the colours are deliberately not
// mirror images (Black's h5 bishop value, the king-side shelter starting on
// the f-file for Black, the trapped-bishop values, the rook file rules, the
// candidate walk of a black pawn, the queen tables, the centrality of a7/h7).
TEST_F(EvaluateTest, ColourMirrorGivesTheSameScore) {
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4",
      "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 6 5",
      "rnbqkbnr/pp3ppp/4p3/2pp4/3P4/2N1PN2/PPP2PPP/R1BQKB1R w KQkq - 0 5",
      "r2qkb1r/ppp2ppp/2n1bn2/3pp3/4P3/1PN2N2/PBPP1PPP/R2QKB1R w KQkq - 2 6",
      "8/5pk1/4n1p1/3p4/3P4/2N1B1P1/5PK1/8 w - - 0 1",
      "8/pp3k2/2p5/8/8/2P5/PP3K2/8 b - - 0 1",
      "8/8/4k3/8/4K3/4P3/8/8 w - - 0 1",
      "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",
      "4k3/2p2pp1/1pn1p3/8/3P4/2B1PN2/5PPP/4K3 w - - 0 1",
      "8/3k4/8/2p5/2P1B3/3K4/8/6b1 b - - 0 1",
      "r3k3/p4ppp/8/8/8/8/P4PPP/R3K3 w - - 0 1",
      "r1bqk2r/pp3ppp/2n5/3Np3/4P3/8/PPP2PPP/R2QKB1R w KQkq - 0 1",
      "8/5k2/8/3P4/8/2n5/5K2/8 w - - 0 1",
      "8/8/1k6/8/8/8/5KP1/8 w - - 0 1",
      "8/8/1k6/8/8/8/5KP1/8 b - - 0 1",
  };
  for (const char* fen : fens) {
    std::string other = mirror_fen(fen);
    EXPECT_EQ(score(fen), score(other.c_str())) << fen << "  /  " << other;
  }
}

}  // namespace
