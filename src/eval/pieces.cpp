// Knight, bishop, rook and queen terms, and the steps after both piece lists.
// Colour-generic bodies read squares relative to the piece's side; where the
// colours differ beyond the mirror they take per-colour data or rules.
#include "eval/pieces.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"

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

constexpr SquareTable OUTPOST_VALUE = board_table({
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0, 10, 16, 16, 10, 0, 0,
  0, 0,  8, 16, 16,  8, 0, 0,
  0, 0,  8, 10, 10,  8, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
  0, 0,  0,  0,  0,  0, 0, 0,
});
constexpr SquareTable OUTPOST_VALUE_BLACK = mirrored(OUTPOST_VALUE);

// By the number of squares reached.
constexpr int KNIGHT_MOBILITY[9] = {-10, -5, 0, 4, 8, 10, 12, 14, 16};
constexpr int BISHOP_MOBILITY[14] = {-10, -5, -2, 0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22};
constexpr int ROOK_MOBILITY[15] = {-10, -6, -4, 0, 2, 4, 8, 10, 12, 14, 16, 18, 20, 22, 24};
constexpr int QUEEN_MOBILITY[28] = {-10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 13, 14,
                                    15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

// By king steps to the enemy king, 1..7; two kings never share a square.
constexpr int TROPISM[8] = {0, 5, 15, 10, 5, 0, 0, 0};
constexpr int QUEEN_TROPISM[8] = {0, 0, 20, 20, 15, 5, 0, 0};

// By the side's own pawn count 0..MAX_PAWNS, the most that a set-up lets in.
constexpr int KNIGHT_PAWN_ADJUST[MAX_PAWNS + 1] = {-30, -24, -18, -12, -6, 0, 6, 12, 18};
constexpr int ROOK_PAWN_ADJUST[MAX_PAWNS + 1] = {60, 48, 36, 24, 12, 0, -12, -24, -36};

constexpr int BISHOP_DIRECTIONS[4] = {-11, -9, 9, 11};
constexpr int ROOK_DIRECTIONS[4] = {-10, -1, 10, 1};
constexpr int QUEEN_DIRECTIONS[8] = {-11, -10, -9, -1, 1, 9, 10, 11};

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

struct Reach {
  int count;
  int centre;
};

// Empty squares met along the rays before the first occupied one, and the
// centre weight of those squares.
Reach ray_reach(int sq, const int* directions, int direction_count) {
  Reach reach = {0, 0};
  for (int i = 0; i < direction_count; ++i) {
    for (int t = sq + directions[i]; board[t] == EMPTY; t += directions[i]) {
      ++reach.count;
      reach.centre += CENTRE_WEIGHT[t];
    }
  }
  return reach;
}

// Empty knight targets, and the centre weight of all eight targets.
Reach knight_reach(int sq) {
  Reach reach = {0, 0};
  for (int offset : knight_offsets) {
    const int t = sq + offset;
    if (board[t] == EMPTY) ++reach.count;
    reach.centre += CENTRE_WEIGHT[t];
  }
  return reach;
}

// The square seen from White's side: Black's squares are mirrored, so that the
// white square names serve both colours.
int relative_square(int sq, int side) { return side == WHITE ? sq : mirror_square(sq); }

int side_of(int sq) { return board[sq] > 0 ? WHITE : BLACK; }

int relative_rank(int sq, int side) { return side == WHITE ? rank_of[sq] : 9 - rank_of[sq]; }

int enemy_king_distance(int sq, int side) {
  return square_distance[sq][king_square[side_slot(-side)]];
}

int knight_pst(int sq, int side) { return side == WHITE ? KNIGHT_PST[sq] : KNIGHT_PST_BLACK[sq]; }

void count_piece(int side, int type) { ++type_count[side_slot(side)][type]; }

void record_square(int* first, int* last, int sq) {
  if (*first == 0) {
    *first = sq;
  } else {
    *last = sq;
  }
}

int trapped_bishop(int sq, int side, const BishopTrap* traps) {
  const int enemy_pawn = -side * PAWN;
  for (int i = 0; i < 6; ++i) {
    const BishopTrap& t = traps[i];
    if (sq == t.bishop && board[t.pawn] == enemy_pawn &&
        (t.second_pawn == 0 || board[t.second_pawn] == enemy_pawn)) {
      return t.value;
    }
  }
  return 0;
}

int bishop_pst(int sq, int side) {
  return side == WHITE ? BISHOP_PST[sq] : BISHOP_PST_BLACK[sq];
}

// A bishop on a6 (or h6) that an enemy pawn on b5 (g5) cuts off.
int bishop_base(int sq, int side) {
  const int rel = relative_square(sq, side);
  const int enemy_pawn = -side * PAWN;
  if ((rel == A6 && board[relative_square(B5, side)] == enemy_pawn) ||
      (rel == H6 && board[relative_square(G5, side)] == enemy_pawn)) {
    return -40;
  }
  return 10;
}

int bishop_term_middlegame(int sq, int side) {
  count_piece(side, BISHOP);
  const int trapped =
      trapped_bishop(sq, side, side == WHITE ? WHITE_BISHOP_TRAPS_MIDDLE : BLACK_BISHOP_TRAPS_MIDDLE);
  if (trapped != 0) return trapped;
  const Reach reach = ray_reach(sq, BISHOP_DIRECTIONS, 4);
  return bishop_base(sq, side) + bishop_pst(sq, side) + reach.centre + BISHOP_MOBILITY[reach.count] +
         TROPISM[enemy_king_distance(sq, side)];
}

int bishop_term_endgame(int sq, int side) {
  count_piece(side, BISHOP);
  const int trapped =
      trapped_bishop(sq, side, side == WHITE ? WHITE_BISHOP_TRAPS_END : BLACK_BISHOP_TRAPS_END);
  if (trapped != 0) return trapped;
  const Reach reach = ray_reach(sq, BISHOP_DIRECTIONS, 4);
  bishop_colour[side_slot(side)] = square_colour[sq];
  return bishop_pst(sq, side) + reach.centre + BISHOP_MOBILITY[reach.count];
}

// A rook in the corner behind its uncastled king, which has stepped aside.
int rook_trapped(int sq, int side) {
  if (has_castled[side_slot(side)]) return 0;
  const int king = relative_square(king_square[side_slot(side)], side);
  const int rook = relative_square(sq, side);
  return ((king == F1 || king == G1) && (rook == G1 || rook == H1 || rook == G2 || rook == H2)) ||
         ((king == B1 || king == C1) && (rook == A1 || rook == B1 || rook == A2 || rook == B2));
}

// White: a file without white pawns pays, more near the black king, most when open.
int white_rook_file_bonus(int file, int open_value) {
  if (rear_pawn_rank[0][file] != 8) return 0;
  const int near_king = std::abs(file - file_of[king_square[1]]) <= 1 ? 10 : 0;
  return near_king + (rear_pawn_rank[1][file] == 1 ? open_value : 10);
}

// Black: only a file without black pawns next to the white king pays.
int black_rook_file_bonus(int file, int open_value) {
  if (rear_pawn_rank[1][file] != 1 || std::abs(file - file_of[king_square[0]]) > 1) return 0;
  return rear_pawn_rank[0][file] == 8 ? open_value : 10;
}

int rook_file_bonus(int file, int side, int open_value) {
  return side == WHITE ? white_rook_file_bonus(file, open_value) : black_rook_file_bonus(file, open_value);
}

int rook_term_middlegame(int sq, int side) {
  const int slot = side_slot(side);
  count_piece(side, ROOK);
  if (rook_trapped(sq, side)) return -80;
  const int file = file_of[sq];
  int v = ROOK_PST[file - 1];
  if (development_count[slot] < 6) return v;
  if (relative_rank(sq, side) == 7) v += 30;
  v += rook_file_bonus(file, side, 30);
  const Reach reach = ray_reach(sq, ROOK_DIRECTIONS, 4);
  record_square(&first_rook[slot], &last_rook[slot], sq);
  return v + reach.centre + ROOK_MOBILITY[reach.count] + TROPISM[enemy_king_distance(sq, side)];
}

int rook_term_endgame(int sq, int side) {
  count_piece(side, ROOK);
  const int file = file_of[sq];
  int v = ROOK_PST[file - 1];
  if (relative_rank(sq, side) == 7) v += 30;
  const Reach reach = ray_reach(sq, ROOK_DIRECTIONS, 4);
  return v + reach.centre + ROOK_MOBILITY[reach.count] + rook_file_bonus(file, side, 40);
}

// The square of the side's first bishop in its piece list.
int find_bishop(int side) {
  const int slot = side_slot(side);
  for (int i = 0; i < piece_list_count[slot]; ++i) {
    if (board[piece_list[slot][i]] == side * BISHOP) return piece_list[slot][i];
  }
  return 0;
}

// The full outpost bonus when no enemy minor piece can ever challenge the
// knight: none at all, or one bishop that runs on the other colour.
int outpost_unchallenged(int sq, int side) {
  const int enemy = side_slot(-side);
  if (type_count[enemy][KNIGHT] > 0 || type_count[enemy][BISHOP] > 1) return 0;
  if (type_count[enemy][BISHOP] == 0) return 1;
  return square_colour[find_bishop(-side)] != square_colour[sq];
}

int open_file(int file) { return rear_pawn_rank[0][file] == 8 && rear_pawn_rank[1][file] == 1; }

// The enemy king still on its first or second rank.
int enemy_king_at_home(int side) {
  return side == WHITE ? king_square[1] > 80 : king_square[0] < 39;
}

}  // namespace

int knight_term_middlegame(int sq) {
  const int side = side_of(sq);
  count_piece(side, KNIGHT);
  const Reach reach = knight_reach(sq);
  record_square(&first_knight[side_slot(side)], &last_knight[side_slot(side)], sq);
  return knight_pst(sq, side) + reach.centre + KNIGHT_MOBILITY[reach.count] +
         TROPISM[enemy_king_distance(sq, side)];
}

int knight_term_endgame(int sq) {
  const int side = side_of(sq);
  count_piece(side, KNIGHT);
  const Reach reach = knight_reach(sq);
  record_square(&first_knight[side_slot(side)], &last_knight[side_slot(side)], sq);
  return knight_pst(sq, side) + reach.centre + KNIGHT_MOBILITY[reach.count];
}

int white_bishop_term_middlegame(int sq) { return bishop_term_middlegame(sq, WHITE); }
int black_bishop_term_middlegame(int sq) { return bishop_term_middlegame(sq, BLACK); }
int white_bishop_term_endgame(int sq) { return bishop_term_endgame(sq, WHITE); }
int black_bishop_term_endgame(int sq) { return bishop_term_endgame(sq, BLACK); }
int white_rook_term_middlegame(int sq) { return rook_term_middlegame(sq, WHITE); }
int black_rook_term_middlegame(int sq) { return rook_term_middlegame(sq, BLACK); }
int white_rook_term_endgame(int sq) { return rook_term_endgame(sq, WHITE); }
int black_rook_term_endgame(int sq) { return rook_term_endgame(sq, BLACK); }

// Before development the queen is only kept at home.
int queen_term_middlegame(int sq) {
  const int side = side_of(sq);
  const int slot = side_slot(side);
  count_piece(side, QUEEN);
  if (development_count[slot] < 6) return relative_rank(sq, side) > 2 ? -20 : 0;
  const Reach reach = ray_reach(sq, QUEEN_DIRECTIONS, 8);
  last_queen[slot] = sq;
  return (rank_of[sq] == 7 ? 10 : 0) + QUEEN_PST_MIDDLE[sq] + reach.centre +
         QUEEN_MOBILITY[reach.count] + QUEEN_TROPISM[enemy_king_distance(sq, side)];
}

int queen_term_endgame(int sq) {
  const int side = side_of(sq);
  count_piece(side, QUEEN);
  const Reach reach = ray_reach(sq, QUEEN_DIRECTIONS, 8);
  return (relative_rank(sq, side) == 7 ? 20 : 0) + (rank_of[sq] == 7 ? 10 : 0) +
         QUEEN_PST_END[sq] + reach.centre + QUEEN_MOBILITY[reach.count] +
         QUEEN_TROPISM[enemy_king_distance(sq, side)];
}

int knight_outpost(int sq, int side) {
  const int v = side == WHITE ? OUTPOST_VALUE[sq] : OUTPOST_VALUE_BLACK[sq];
  if (v == 0) return 0;
  const int file = file_of[sq];
  const int rank = relative_rank(sq, side);
  const int forward = 10 * side;
  const int own_pawn = side * PAWN;
  int result = enemy_rear_rank(side, file - 1) < rank && enemy_rear_rank(side, file + 1) < rank ? v : 0;
  if (board[sq - forward - 1] == own_pawn || board[sq - forward + 1] == own_pawn ||
      board[sq + forward] == -own_pawn) {
    result += outpost_unchallenged(sq, side) ? v + v / 2 : v / 2;
  }
  return result;
}

int knight_outposts(int side) {
  const int slot = side_slot(side);
  int v = 0;
  if (first_knight[slot] != 0) v += knight_outpost(first_knight[slot], side);
  if (last_knight[slot] != 0) v += knight_outpost(last_knight[slot], side);
  return v;
}

int pawn_count_adjust_endgame(int side) {
  const int slot = side_slot(side);
  return type_count[slot][KNIGHT] * KNIGHT_PAWN_ADJUST[pawn_count[slot]] +
         type_count[slot][ROOK] * ROOK_PAWN_ADJUST[pawn_count[slot]];
}

// The middlegame also charges a pair of knights and a pair of rooks.
int pawn_count_adjust_middlegame(int side) {
  const int slot = side_slot(side);
  int v = pawn_count_adjust_endgame(side);
  if (type_count[slot][KNIGHT] >= 2) v -= 10;
  if (type_count[slot][ROOK] >= 2) v -= 16;
  return v;
}

int rook_queen_cooperation(int side) {
  const int slot = side_slot(side);
  const int rook = first_rook[slot];
  const int second_rook = last_rook[slot];
  const int queen = last_queen[slot];
  if (rook != 0 && second_rook != 0) {
    if (file_of[rook] == file_of[second_rook]) return open_file(file_of[rook]) ? 30 : 0;
    if (relative_rank(rook, side) == 7 && relative_rank(second_rook, side) == 7) {
      return enemy_king_at_home(side) ? 40 : 30;
    }
    return 0;
  }
  if (rook != 0 && queen != 0) {
    if (file_of[rook] == file_of[queen] && open_file(file_of[rook])) return 20;
    if (relative_rank(rook, side) == 7 && relative_rank(queen, side) == 7) return 30;
  }
  return 0;
}
