// Knight, bishop, rook and queen terms, and the steps after both piece lists.
// Colour-generic bodies read squares relative to the piece's side; where the
// colours differ beyond the mirror they take per-colour data or rules.
#include "eval/pieces.h"

#include <cstdint>
#include <cstdlib>

#include "board/geometry.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/reach.h"

namespace {

constexpr SquareTable KNIGHT_PST = board_table({
  -140, -40, -20, -20, -20, -20, -40, -140,
   -40, -20,   0,   5,   5,   0, -20,  -40,
   -15,   0,   5,  10,  10,   5,   0,  -15,
   -15,  -5,  10,  15,  15,  10,  -5,  -15,
   -10,  -5,  10,  15,  15,  10,  -5,  -10,
   -10,  -5,   5,   5,   5,   5,  -5,  -10,
   -20,  -5,  -5,  -5,  -5,  -5,  -5,  -20,
   -40, -20, -10, -10, -10, -10, -20,  -40,
});
constexpr SquareTable KNIGHT_PST_BLACK = mirrored(KNIGHT_PST);

constexpr SquareTable BISHOP_PST = board_table({
  -15, -10, -10, -10, -10, -10, -10, -15,
  -10, -10,  -5,  -5,  -5,  -5, -10, -10,
  -10,  -5,   5,   0,   0,   5,  -5, -10,
  -10,  -2,   0,  10,  10,   0,  -2, -10,
  -10,  -2,   0,  10,  10,   0,  -2, -15,
  -10,  -5,   5,   0,   0,   5,  -5, -10,
   -5,  10,  -5,  -5,  -5,  -5,  10,  -5,
  -10, -10, -10, -10, -10, -10, -10, -10,
});

// Black reads the mirror, but its h5 keeps -10 where White's h4 has -15.
constexpr SquareTable black_bishop_pst() {
  SquareTable t = mirrored(BISHOP_PST);
  t.at[H5] = -10;
  return t;
}
constexpr SquareTable BISHOP_PST_BLACK = black_bishop_pst();

// By file a..h, both colours.
constexpr int ROOK_PST[8] = {-5, -2, 0, 4, 4, 0, -2, -5};

// Both colours read the queen tables with the queen's own square.
constexpr SquareTable QUEEN_PST_MIDDLE = board_table({
  -5, -5, -5, -5, -5, -5, -5,  0,
   0,  0,  0,  0,  0,  0, -5,  0,
   0,  0,  0,  0,  0,  0, -5,  0,
  -5,  0,  0,  0,  0,  0,  0, -5,
  -5,  0,  0,  0,  0,  0,  0, -5,
  -5,  0,  0,  0,  0,  0,  0, -5,
  -5,  0,  0,  0,  0,  0,  0, -5,
  -5, -5, -5, -5, -5, -5, -5, -5,
});

constexpr SquareTable QUEEN_PST_END = board_table({
  -20, -10,  -8,  -8, -10, -20, -30,   0,
   -8,  -4,   0,   0,  -4,  -8, -20,   0,
    0,   0,   0,   0,   0,   0, -10,   0,
   -8,   0,   0,   0,   0,   0,   0,  -8,
   -8,   0,   0,   0,   0,   0,   0,  -8,
  -10,  -4,   0,   4,   4,   0,  -4, -10,
  -20,  -8,  -4,   0,   0,  -4,  -8, -20,
  -30, -20, -10,  -8,  -8, -10, -20, -30,
});

// By the number of squares reached.
constexpr int KNIGHT_MOBILITY[9] = {-10, -5, 0, 4, 8, 10, 12, 14, 16};
constexpr int BISHOP_MOBILITY[14] = {-10, -5, -2, 0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22};
constexpr int ROOK_MOBILITY[15] = {-10, -6, -4, 0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22, 24};
constexpr int QUEEN_MOBILITY[28] = {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 13, 14,
                                    15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

// By king steps to the enemy king, 1..7; two kings never share a square.
constexpr int TROPISM[8] = {0, 5, 15, 10, 5, 0, 0, 0};
constexpr int QUEEN_TROPISM[8] = {0, 0, 20, 20, 15, 5, 0, 0};

// The values above by the bits of the enemy king's square and the piece's
// square, for the same king steps. A king's row is one cache line, and an
// evaluation reads only the rows of the two kings; by mailbox squares the
// distances would take a line for every square a piece stands on.
struct TropismTable {
  std::int8_t of[64][64];  // [enemy king bit][piece bit]
};

constexpr TropismTable make_tropism_table(const int (&by_distance)[8]) {
  TropismTable t{};
  for (int king = 0; king < 64; ++king)
    for (int bit = 0; bit < 64; ++bit)
      t.of[king][bit] = static_cast<std::int8_t>(
          by_distance[square_distance[square_of_bit(bit)][square_of_bit(king)]]);
  return t;
}

constexpr TropismTable PIECE_TROPISM = make_tropism_table(TROPISM);
constexpr TropismTable QUEEN_TROPISM_AT = make_tropism_table(QUEEN_TROPISM);

// A bishop shut in by enemy pawns; second_pawn is 0 when one pawn does it.
struct BishopTrap {
  int bishop;
  int pawn;
  int second_pawn;
  int value;
};

// The pattern with both pawns comes before the one-pawn pattern of its square.
constexpr BishopTrap WHITE_BISHOP_TRAPS_MIDDLE[6] = {
    {A7, B6, C7, -270}, {A7, B6, 0, -130}, {B8, B6, C7, -270},
    {H7, G6, F7, -110}, {H7, G6, 0, -70},  {G8, G6, F7, -110},
};
constexpr BishopTrap BLACK_BISHOP_TRAPS_MIDDLE[6] = {
    {A2, B3, C2, -170}, {A2, B3, 0, -130}, {B1, B3, C2, -170},
    {H2, G3, F2, -170}, {H2, G3, 0, -130}, {G1, G3, F2, -170},
};
constexpr BishopTrap WHITE_BISHOP_TRAPS_END[6] = {
    {A7, B6, C7, -180}, {A7, B6, 0, -140}, {B8, B6, C7, -180},
    {H7, G6, F7, -180}, {H7, G6, 0, -140}, {G8, G6, F7, -180},
};
constexpr BishopTrap BLACK_BISHOP_TRAPS_END[6] = {
    {A2, B3, C2, -180}, {A2, B3, 0, -140}, {B1, B3, C2, -180},
    {H2, G3, F2, -180}, {H2, G3, 0, -140}, {G1, G3, F2, -180},
};

// The square seen from White's side: Black's squares are mirrored, so that the
// white square names serve both colours.
int relative_square(int sq, Side side) { return side == WHITE ? sq : mirror_square(sq); }

int tropism(const TropismTable& table, int sq, Side side) {
  return table.of[bit_of_square[pos.king_square[-side]]][bit_of_square[sq]];
}

int knight_pst(int sq, Side side) { return side == WHITE ? KNIGHT_PST[sq] : KNIGHT_PST_BLACK[sq]; }

void count_piece(EvalState& e, Side side, int type) { ++e.type_count[side][type]; }

void record_square(int* first, int* last, int sq) {
  if (*first == 0) {
    *first = sq;
  } else {
    *last = sq;
  }
}

int trapped_bishop(int sq, Side side, const BishopTrap* traps) {
  const int enemy_pawn = -side * PAWN;
  for (int i = 0; i < 6; ++i) {
    const BishopTrap& t = traps[i];
    if (sq == t.bishop && pos.board[t.pawn] == enemy_pawn &&
        (t.second_pawn == 0 || pos.board[t.second_pawn] == enemy_pawn)) {
      return t.value;
    }
  }
  return 0;
}

int bishop_pst(int sq, Side side) {
  return side == WHITE ? BISHOP_PST[sq] : BISHOP_PST_BLACK[sq];
}

// Every square where a bishop can be trapped or cut off (a6, h6, a7, h7, b8,
// g8 as White sees them) lies on the side's sixth rank or beyond: most
// bishops are passed over by one comparison.
bool on_far_ranks(int sq, Side side) { return side == WHITE ? sq >= A6 : sq <= H3; }

// A bishop on a6 (or h6) that an enemy pawn on b5 (g5) cuts off.
int bishop_base(int sq, Side side) {
  if (!on_far_ranks(sq, side)) return 10;
  const int rel = relative_square(sq, side);
  const int enemy_pawn = -side * PAWN;
  if ((rel == A6 && pos.board[relative_square(B5, side)] == enemy_pawn) ||
      (rel == H6 && pos.board[relative_square(G5, side)] == enemy_pawn)) {
    return -40;
  }
  return 10;
}

}  // namespace

int bishop_term_middlegame(EvalState& e, int sq, Side side) {
  count_piece(e, side, BISHOP);
  const BishopTrap* traps = side == WHITE ? WHITE_BISHOP_TRAPS_MIDDLE : BLACK_BISHOP_TRAPS_MIDDLE;
  const int trapped = on_far_ranks(sq, side) ? trapped_bishop(sq, side, traps) : 0;
  if (trapped != 0) return trapped;
  const Reach reach = bishop_reach(sq);
  return bishop_base(sq, side) + bishop_pst(sq, side) + reach.centre + BISHOP_MOBILITY[reach.count] +
         tropism(PIECE_TROPISM, sq, side);
}

int bishop_term_endgame(EvalState& e, int sq, Side side) {
  count_piece(e, side, BISHOP);
  const BishopTrap* traps = side == WHITE ? WHITE_BISHOP_TRAPS_END : BLACK_BISHOP_TRAPS_END;
  const int trapped = on_far_ranks(sq, side) ? trapped_bishop(sq, side, traps) : 0;
  if (trapped != 0) return trapped;
  const Reach reach = bishop_reach(sq);
  e.bishop_colour[side] = square_colour[sq];
  return bishop_pst(sq, side) + reach.centre + BISHOP_MOBILITY[reach.count];
}

namespace {

// A rook in the corner behind its uncastled king, which has stepped aside.
int rook_trapped(int sq, Side side) {
  if (pos.has_castled[side]) return 0;
  const int king = relative_square(pos.king_square[side], side);
  const int rook = relative_square(sq, side);
  return ((king == F1 || king == G1) && (rook == G1 || rook == H1 || rook == G2 || rook == H2)) ||
         ((king == B1 || king == C1) && (rook == A1 || rook == B1 || rook == A2 || rook == B2));
}

// White: a file without white pawns pays, more near the black king, most when open.
int white_rook_file_bonus(const EvalState& e, int file, int open_value) {
  if (e.rear_pawn_rank[WHITE][file] != 8) return 0;
  const int near_king = std::abs(file - file_of[pos.king_square[BLACK]]) <= 1 ? 10 : 0;
  return near_king + (e.rear_pawn_rank[BLACK][file] == 1 ? open_value : 10);
}

// Black: only a file without black pawns next to the white king pays.
int black_rook_file_bonus(const EvalState& e, int file, int open_value) {
  if (e.rear_pawn_rank[BLACK][file] != 1) return 0;
  if (std::abs(file - file_of[pos.king_square[WHITE]]) > 1) return 0;
  return e.rear_pawn_rank[WHITE][file] == 8 ? open_value : 10;
}

int rook_file_bonus(const EvalState& e, int file, Side side, int open_value) {
  return side == WHITE ? white_rook_file_bonus(e, file, open_value)
                       : black_rook_file_bonus(e, file, open_value);
}

}  // namespace

int rook_term_middlegame(EvalState& e, int sq, Side side) {
    count_piece(e, side, ROOK);
  if (rook_trapped(sq, side)) return -80;
  const int file = file_of[sq];
  int v = ROOK_PST[file - 1];
  if (e.development_count[side] < 6) return v;
  if (relative_rank(sq, side) == 7) v += 30;
  v += rook_file_bonus(e, file, side, 30);
  const Reach reach = rook_reach(sq);
  record_square(&e.first_rook[side], &e.last_rook[side], sq);
  return v + reach.centre + ROOK_MOBILITY[reach.count] + tropism(PIECE_TROPISM, sq, side);
}

int rook_term_endgame(EvalState& e, int sq, Side side) {
  count_piece(e, side, ROOK);
  const int file = file_of[sq];
  int v = ROOK_PST[file - 1];
  if (relative_rank(sq, side) == 7) v += 30;
  const Reach reach = rook_reach(sq);
  return v + reach.centre + ROOK_MOBILITY[reach.count] + rook_file_bonus(e, file, side, 40);
}

namespace {

// The square of the side's first bishop in square order; 0 when it has none.
int find_bishop(Side side) {
  const std::uint64_t bishops = pieces_of_type(side, BISHOP);
  return bishops == 0 ? 0 : square_of_bit(std::countr_zero(bishops));
}

// The full outpost bonus when no enemy minor piece can ever challenge the
// knight: none at all, or one bishop that runs on the other colour.
int outpost_unchallenged(const EvalState& e, int sq, Side side) {
  if (e.type_count[-side][KNIGHT] > 0 || e.type_count[-side][BISHOP] > 1) return 0;
  if (e.type_count[-side][BISHOP] == 0) return 1;
  return square_colour[find_bishop(-side)] != square_colour[sq];
}

int open_file(const EvalState& e, int file) {
  return e.rear_pawn_rank[WHITE][file] == 8 && e.rear_pawn_rank[BLACK][file] == 1;
}

// The enemy king still on its first or second rank.
int enemy_king_at_home(Side side) {
  return side == WHITE ? pos.king_square[BLACK] > 80 : pos.king_square[WHITE] < 39;
}

}  // namespace

int knight_term_middlegame(EvalState& e, int sq, Side side) {
  count_piece(e, side, KNIGHT);
  const Reach reach = knight_reach(sq);
  record_square(&e.first_knight[side], &e.last_knight[side], sq);
  return knight_pst(sq, side) + reach.centre + KNIGHT_MOBILITY[reach.count] +
         tropism(PIECE_TROPISM, sq, side);
}

int knight_term_endgame(EvalState& e, int sq, Side side) {
  count_piece(e, side, KNIGHT);
  const Reach reach = knight_reach(sq);
  record_square(&e.first_knight[side], &e.last_knight[side], sq);
  return knight_pst(sq, side) + reach.centre + KNIGHT_MOBILITY[reach.count];
}

namespace {

// A developed queen's middlegame term: its square, its reach and mobility,
// and its closeness to the enemy king. Apart, one body per colour, so that
// the undeveloped queen's early answer saves fewer registers.
template <Side side>
[[gnu::noinline]] int developed_queen_middlegame(EvalState& e, int sq) {
  const Reach reach = queen_reach(sq);
  e.last_queen[side] = sq;
  return (rank_of[sq] == 7 ? 10 : 0) + QUEEN_PST_MIDDLE[sq] + reach.centre +
         QUEEN_MOBILITY[reach.count] + tropism(QUEEN_TROPISM_AT, sq, side);
}

}  // namespace

// Before development the queen is only kept at home.
int queen_term_middlegame(EvalState& e, int sq, Side side) {
  count_piece(e, side, QUEEN);
  if (e.development_count[side] < 6) return relative_rank(sq, side) > 2 ? -20 : 0;
  return side == WHITE ? developed_queen_middlegame<WHITE>(e, sq)
                       : developed_queen_middlegame<BLACK>(e, sq);
}

int queen_term_endgame(EvalState& e, int sq, Side side) {
  count_piece(e, side, QUEEN);
  const Reach reach = queen_reach(sq);
  return (relative_rank(sq, side) == 7 ? 20 : 0) + (rank_of[sq] == 7 ? 10 : 0) +
         QUEEN_PST_END[sq] + reach.centre + QUEEN_MOBILITY[reach.count] +
         tropism(QUEEN_TROPISM_AT, sq, side);
}

namespace {

// One body per colour, taken whole into each use.
template <Side side>
[[gnu::always_inline]] inline int knight_outpost_of(const EvalState& e, int sq) {
  const int v = side == WHITE ? OUTPOST_VALUE[sq] : OUTPOST_VALUE_BLACK[sq];
  if (v == 0) return 0;
  const int file = file_of[sq];
  const int rank = relative_rank(sq, side);
  const int forward = 10 * side;
  const int own_pawn = side * PAWN;
  int result =
      enemy_rear_rank(e, side, file - 1) < rank && enemy_rear_rank(e, side, file + 1) < rank ? v : 0;
  if (pos.board[sq - forward - 1] == own_pawn || pos.board[sq - forward + 1] == own_pawn ||
      pos.board[sq + forward] == -own_pawn) {
    result += outpost_unchallenged(e, sq, side) ? v + v / 2 : v / 2;
  }
  return result;
}

template <Side side>
int recorded_knight_outposts_of(const EvalState& e) {
  int v = knight_outpost_of<side>(e, e.first_knight[side]);
  if (e.last_knight[side] != 0) v += knight_outpost_of<side>(e, e.last_knight[side]);
  return v;
}

// One body per colour, as for the outposts.
template <Side side>
int rook_cooperation_of(const EvalState& e) {
  const int rook = e.first_rook[side];
  const int second_rook = e.last_rook[side];
  const int queen = e.last_queen[side];
  if (rook != 0 && second_rook != 0) {
    if (file_of[rook] == file_of[second_rook]) return open_file(e, file_of[rook]) ? 30 : 0;
    if (relative_rank(rook, side) == 7 && relative_rank(second_rook, side) == 7) {
      return enemy_king_at_home(side) ? 40 : 30;
    }
    return 0;
  }
  if (rook != 0 && queen != 0) {
    if (file_of[rook] == file_of[queen] && open_file(e, file_of[rook])) return 20;
    if (relative_rank(rook, side) == 7 && relative_rank(queen, side) == 7) return 30;
  }
  return 0;
}

}  // namespace

int knight_outpost(const EvalState& e, int sq, Side side) {
  return side == WHITE ? knight_outpost_of<WHITE>(e, sq) : knight_outpost_of<BLACK>(e, sq);
}

int recorded_knight_outposts(const EvalState& e, Side side) {
  return side == WHITE ? recorded_knight_outposts_of<WHITE>(e)
                       : recorded_knight_outposts_of<BLACK>(e);
}

int recorded_rook_cooperation(const EvalState& e, Side side) {
  return side == WHITE ? rook_cooperation_of<WHITE>(e) : rook_cooperation_of<BLACK>(e);
}
