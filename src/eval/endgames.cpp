/*
 * Scores endings with very few pieces by fixed rules. Each scorer picks the stronger side, builds
 * a score from that side's view out of material, king distances, pawn progress or corner tables,
 * then turns the sign for the side to move. Most scorers pass the result through the evaluation
 * cache on the way out; the king and pawn ending returns it directly. The caller must have matched
 * the material already, because pieces are looked up without any test for their absence.
 */
#include "eval/endgames.h"

#include "eval/evaluate.h"

namespace {

// 0 in the corners, 99 in the centre.
constexpr SquareTable KING_CENTRALITY = board_table({
     0,  4,  8, 16, 16,  8,  4,  0,
     8, 32, 40, 48, 48, 40, 32,  4,
     8, 40, 56, 64, 64, 56, 40,  8,
    16, 48, 64, 99, 99, 64, 48, 16,
    16, 48, 64, 99, 99, 64, 48, 16,
     8, 40, 56, 64, 64, 56, 40,  8,
     4, 32, 40, 48, 48, 40, 32,  4,
     0,  4,  8, 16, 16,  8,  4,  0,
});

// Where a bishop-and-knight mate drives the bare king: low in the corners of
// the bishop's colour.
constexpr SquareTable KBN_CORNER_LIGHT = board_table({
      0,  10,  20,  30,  60, 100, 150, 200,
     10,  20,  30,  60, 100, 150, 200, 150,
     20,  60,  60, 100, 150, 200, 150, 100,
     60,  40, 100, 150, 200, 150, 100,  60,
     40, 100, 150, 200, 150, 100,  60,  30,
    100, 150, 200, 150, 100,  60,  30,  20,
    150, 200, 150, 100,  60,  30,  20,  10,
    200, 150, 100,  60,  30,  20,  10,   0,
});
// The zero corners lie on the other diagonal from the light table's. The value is subtracted from
// the strong side's score, so a bare king in a 200 corner costs it 200 points.
constexpr SquareTable KBN_CORNER_DARK = board_table({
    200, 150, 100,  60,  30,  20,  10,   0,
    150, 200, 150, 100,  60,  30,  20,  10,
    100, 150, 200, 150, 100,  60,  30,  20,
     60, 100, 150, 200, 150, 100,  60,  30,
     30,  60, 100, 150, 200, 150, 100,  60,
     20,  30,  60, 100, 150, 200, 150, 100,
     10,  20,  30,  60, 100, 150, 200, 150,
      0,  10,  20,  30,  60, 100, 150, 200,
});

// Equal material yields BLACK, so one_piece_each deals with equality before asking.
Side strong_side() { return pos.material[WHITE] > pos.material[BLACK] ? WHITE : BLACK; }

int kings_apart() { return square_distance[pos.king_square[WHITE]][pos.king_square[BLACK]]; }

// First square from a1 upwards that holds the piece code.
int find(int code) {
  // The loop has no end test: the piece must be on the board. With several alike, the lowest
  // square is returned.
  int sq = A1;
  while (pos.board[sq] != code) sq++;
  return sq;
}

// x is the strong side's score; the side to move sees it with its own sign.
int seen_by_mover(int x, Side strong) { return strong == pos.side_to_move ? x : -x; }

// Takes the score as the side to move sees it, so the sign must be turned before this call.
int stored(int score) {
  eval_cache_store(score, pos.side_to_move);
  return score;
}

}  // namespace

// Rises as the bare king nears the edge and the kings close in. With a lone rook, the weak king in
// a corner and the kings 2 apart, it gives 520 + 300 - 0 - 24 = 796.
int mate_bare_king() {
  Side strong = strong_side();
  int x =
      pos.material[strong] + 300 - KING_CENTRALITY[pos.king_square[-strong]] - 12 * kings_apart();
  return stored(seen_by_mover(x, strong));
}

// Bishop and knight make 650, so a king in a zero corner with the other king 2 away scores 626.
int mate_bishop_knight() {
  Side strong = strong_side();
  int weak_king = pos.king_square[-strong];
  int corner = square_colour[find(strong * BISHOP)] ? KBN_CORNER_DARK[weak_king]
                                                    : KBN_CORNER_LIGHT[weak_king];
  int x = pos.material[strong] - 12 * kings_apart() - corner;
  return stored(seen_by_mover(x, strong));
}

// Level material is scored by king centrality alone, already from the mover's view, so no sign is
// turned. Otherwise the pairing is recognised by its exact material values, and three pairings get
// their own base instead of the plain difference.
int one_piece_each() {
  if (pos.material[WHITE] == pos.material[BLACK])
    return stored(KING_CENTRALITY[pos.king_square[pos.side_to_move]] -
                  KING_CENTRALITY[pos.king_square[-pos.side_to_move]]);
  Side strong = strong_side(), weak = -strong;
  int strong_material = pos.material[strong], weak_material = pos.material[weak];
  int weak_king = pos.king_square[weak];
  int x = -KING_CENTRALITY[weak_king] - 10 * kings_apart();
  if (strong_material == QUEEN_VALUE && weak_material == ROOK_VALUE) {
    // A rook far from its king adds to the score, since it lacks protection; the knight below is
    // treated alike.
    x += 500 + 10 * square_distance[weak_king][find(weak * ROOK)];
  } else if (strong_material == ROOK_VALUE && weak_material == BISHOP_VALUE) {
    int bishop = find(weak * BISHOP);
    // Here distance works the other way: a bishop near its king leaves the rook's side more, and a
    // king on the bishop's own colour costs 50.
    x += 230 - 10 * square_distance[weak_king][bishop];
    if (square_colour[bishop] == square_colour[weak_king]) x -= 50;
  } else if (strong_material == ROOK_VALUE && weak_material == KNIGHT_VALUE) {
    x += 250 + 10 * square_distance[weak_king][find(weak * KNIGHT)];
  } else {
    x += strong_material - weak_material;
  }
  return stored(seen_by_mover(x, strong));
}

int bishop_pawn_king() {
  Side strong = strong_side();
  int pawn = find(strong * PAWN);
  int promo = promotion_square(pawn, strong);
  int file = file_of[pawn];
  int x = 400 + 20 * relative_rank(pawn, strong);
  // The known draw of a rook pawn whose bishop does not control the promotion square, once the
  // defending king is on or beside that square. Otherwise a pawn on relative rank 5 scores 500.
  if ((file == 1 || file == 8) && square_colour[find(strong * BISHOP)] != square_colour[promo] &&
      square_distance[pos.king_square[-strong]][promo] <= 1)
    x = 0;
  return stored(seen_by_mover(x, strong));
}

int bishop_pawn_bishop() {
  Side strong = strong_side(), weak = -strong;
  int pawn = find(strong * PAWN);
  int promo = promotion_square(pawn, strong);
  int r = relative_rank(pawn, strong);
  int weak_king = pos.king_square[weak];
  int bishop_colour_here = square_colour[find(strong * BISHOP)];
  int ahead = strong * 10;
  int x = 0;
  // Squares grow towards rank 8, so multiplying by the side makes "ahead" positive for Black's
  // pawn too.
  int king_in_front = file_of[weak_king] == file_of[pawn] && (weak_king - pawn) * strong > 0;
  // A king ahead of the pawn on the colour the strong bishop cannot reach is never checked away by
  // it, hence a draw.
  if (king_in_front && square_colour[weak_king] != bishop_colour_here) {
    x = 0;
  } else if (square_colour[find(weak * BISHOP)] == bishop_colour_here) {
    // Bishops on the same colour: rank 5 with the strong king 2 and the weak king 3 from promotion
    // gives 100 + 100 - 10 + 15 = 205, or 105 if the defending bishop covers one of the next two
    // squares.
    x = 100 + 20 * r - 5 * square_distance[pos.king_square[strong]][promo] +
        5 * square_distance[weak_king][promo];
    if (bishop_sees(pawn + ahead, weak) || bishop_sees(pawn + 2 * ahead, weak)) x -= 100;
  } else {
    for (int sq = pawn + ahead; sq != promo; sq += ahead)
      if (bishop_sees(sq, weak)) {
        x = r;
        break;
      }
  }
  return stored(seen_by_mover(x, strong));
}

int queen_pawn() {
  Side strong = strong_side();
  int pawn = find(-strong * PAWN);
  int file = file_of[pawn];
  int x = 850 - 20 * kings_apart();
  // A rook or bishop pawn one step from promotion with its king within 2 squares holds the draw
  // against the queen.
  if ((file == 1 || file == 3 || file == 6 || file == 8) && relative_rank(pawn, -strong) == 7 &&
      square_distance[pos.king_square[-strong]][pawn] <= 2)
    x = 0;
  return stored(seen_by_mover(x, strong));
}

namespace {

// A rook pawn: the defender only has to reach the corner.
int rook_pawn(Side strong, int pawn, int promo) {
  int weak_gap = square_distance[pos.king_square[-strong]][promo];
  int strong_gap = square_distance[pos.king_square[strong]][promo];
  if (pos.side_to_move == strong && weak_gap < strong_gap) return 0;
  if (strong == WHITE && pos.side_to_move == BLACK && weak_gap < strong_gap - 1) return 0;
  if (weak_gap <= 2 && relative_rank(pos.king_square[-strong], strong) >= 7) return 0;
  // On rank 4 with the strong king 4 and the weak king 5 from the corner, this is 100 + 80 - 20 +
  // 25 = 185.
  int x = 100 + 20 * relative_rank(pawn, strong) - 5 * strong_gap + 5 * weak_gap;
  return seen_by_mover(x, strong);
}

// Key squares of the other files, from where the strong king stands against
// the pawn. v is the winning value.
int king_in_front(Side strong, int pawn, int v) {
  const int win = seen_by_mover(v, strong);
  const int to_move = pos.side_to_move == strong;
  const int sk = pos.king_square[strong], wk = pos.king_square[-strong];
  const int r = relative_rank(pawn, strong), k = relative_rank(sk, strong);
  // The square of direct opposition: for a White king on e4 (55) it is e6 (75).
  const int two_ahead = sk + 20 * strong;
  if (k == r + 2) return win;
  if (k == r + 1 && k == 6) return win;
  // One rank ahead of the pawn wins unless the kings stand in opposition and the strong side must
  // give way.
  if (k == r + 1 && k <= 5) return wk == two_ahead && to_move ? 0 : win;
  if (k == r) {
    // How many ranks the defending king stands beyond the pawn; zero or less means the pawn has
    // passed it.
    int e = relative_rank(wk, strong) - r;
    if (to_move && (e < 2 || e > 4)) return win;
    if (!to_move && (e <= 0 || e > 5)) return win;
    // v needs no sign here, being returned only when the strong side is the mover.
    if (r == 6) return wk == two_ahead ? 0 : to_move ? v : 0;
  }
  if (r == 7 && k == 6) {
    if (wk != pawn + 10 * strong) return to_move ? v : 0;
    return strong == BLACK && wk == two_ahead && pos.side_to_move == BLACK ? v : 0;
  }
  return 0;
}

}  // namespace

int king_pawn_king() {
  Side strong = pos.pawn_count[WHITE] ? WHITE : BLACK;
  int pawn = find(strong * PAWN);
  int promo = promotion_square(pawn, strong);
  int v = 400 + 20 * relative_rank(pawn, strong);
  int pawn_gap = square_distance[pawn][promo];
  int weak_gap = square_distance[pos.king_square[-strong]][promo];
  // The pawn race is settled first. With the pawn 3 steps and the king 4 from promotion, the pawn
  // wins if it moves first, but not if the king does, since 4 - 1 is not above 3.
  if (pos.side_to_move == strong ? pawn_gap < weak_gap : weak_gap - 1 > pawn_gap)
    return seen_by_mover(v, strong);
  int file = file_of[pawn];
  if (file == 1 || file == 8) return rook_pawn(strong, pawn, promo);
  return king_in_front(strong, pawn, v);
}

// Looks outward from the square along each diagonal; the first piece met decides, so anything in
// between blocks the bishop.
int bishop_sees(int sq, Side side) {
  for (int step : CAPTURE_BISHOP_STEPS)
    if (pos.board[first_occupied(sq, step)] == side * BISHOP) return 1;
  return 0;
}
