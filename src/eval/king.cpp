#include "eval/king.h"

#include <cstdint>

#include "eval/evaluate.h"

namespace {

constexpr int DEVELOPMENT_BONUS[8] = {-100, -80, -65, -50, -35, -20, -5, 0};

constexpr SquareTable KING_PST_MIDDLE = board_table({
    -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -30, -20, -40, -60, -60, -40, -20, -30,
    -10,  -5, -20, -40, -40, -20,  -5, -10,
     10,  10,   0, -20, -20,   0,  10,  10,
     10,  20,   0,   0,   0,   0,  20,  10,
     30,  40,   0,   0,  10,   0,  50,  40,
});
constexpr SquareTable KING_PST_MIDDLE_BLACK = mirrored(KING_PST_MIDDLE);

constexpr SquareTable KING_PST_END = board_table({
    -30, -20, -10,  -5,  -5, -10, -20, -30,
    -20, -10,   0,  10,  10,   0, -10, -20,
    -10,   0,  10,  20,  20,  10,   0, -10,
      0,  10,  20,  30,  30,  20,  10,   0,
      0,  10,  20,  30,  30,  20,  10,   0,
    -10,   0,  10,  20,  20,  10,   0, -10,
    -20, -10,   0,  10,  10,   0, -10, -20,
    -30, -20, -10,  -5,  -5, -10, -20, -30,
});

int touched(int sq) { return pos.square_move_count[sq] > 0; }

// Value of the first of the squares sq, sq + step, ... (count of them) that
// holds the pawn, or fallback when none does.
int first_pawn(int sq, int step, int pawn, int count, const int* values, int fallback) {
  for (int i = 0; i < count; i++)
    if (pos.board[sq + i * step] == pawn) return values[i];
  return fallback;
}

// Pawn cover on a file: first choice, second choice, missing.
int cover(int first, int second, int pawn, int v1, int v2, int missing) {
  const int values[2] = {v1, v2};
  return first_pawn(first, second - first, pawn, 2, values, missing);
}

// Enemy pawns storming a file, nearest the king first.
int storm(int sq, int step, int pawn, int v1, int v2, int v3) {
  const int values[3] = {v1, v2, v3};
  return first_pawn(sq, step, pawn, 3, values, 0);
}

// Cover of the b or g file, where a fianchetto bishop makes the advanced pawn
// as good as the unmoved one.
int fianchetto_cover(int home, int advanced, Side side, int home_value, int bishop_value,
                     int plain_value, int missing) {
  if (pos.board[home] == side * PAWN) return home_value;
  if (pos.board[advanced] == side * PAWN)
    return pos.board[home] == side * BISHOP ? bishop_value : plain_value;
  return missing;
}

int white_queen_side(int near, int storming) {
  int s = cover(C2, C3, PAWN, 8, 4, -4) + fianchetto_cover(B2, B3, WHITE, 16, 16, 8, -8) +
          cover(A2, A3, PAWN, 16, 8, -8);
  if (near) s += cover(A3, A4, -PAWN, -16, -8, 0) + cover(B3, B4, -PAWN, -16, -8, 0);
  if (storming)
    s += storm(C3, 10, -PAWN, -18, -12, -8) + storm(B3, 10, -PAWN, -24, -18, -12) +
         storm(A3, 10, -PAWN, -24, -18, -12);
  return s;
}

int white_king_side(int near, int storming) {
  int s = cover(F2, F3, PAWN, 8, 4, 0) + fianchetto_cover(G2, G3, WHITE, 12, 12, 4, -12) +
          cover(H2, H3, PAWN, 8, 8, -8);
  if (near) s += cover(H3, H4, -PAWN, -8, -4, 0) + cover(G3, G4, -PAWN, -8, -4, 0);
  if (storming)
    s += storm(F3, 10, -PAWN, -18, -12, -8) + storm(G3, 10, -PAWN, -24, -18, -12) +
         storm(H3, 10, -PAWN, -24, -18, -12);
  return s;
}

int black_queen_side(int near, int storming) {
  int s = cover(C7, C6, -PAWN, 8, 4, -4) + fianchetto_cover(B7, B6, BLACK, 16, 16, 8, -8) +
          cover(A7, A6, -PAWN, 16, 8, -8);
  if (near) s += cover(A6, A5, PAWN, -8, -4, 0) + cover(B6, B5, PAWN, -8, -4, 0);
  if (storming)
    s += storm(C6, -10, PAWN, -18, -12, -8) + storm(B6, -10, PAWN, -24, -18, -12) +
         storm(A6, -10, PAWN, -24, -18, -12);
  return s;
}

// Black's near pawns on the king side count square by square.
int black_king_side(int near, int storming) {
  int s = cover(F7, F6, -PAWN, 8, 4, -4) + fianchetto_cover(G7, G6, BLACK, 16, 16, 8, -8) +
          cover(H7, H6, -PAWN, 8, 8, -8);
  if (near) {
    if (pos.board[G6] == PAWN) s -= 8;
    if (pos.board[G5] == PAWN) s -= 4;
    if (pos.board[H6] == PAWN) s -= 8;
    if (pos.board[H5] == PAWN) s -= 4;
  }
  if (storming)
    s += storm(F6, -10, PAWN, -18, -12, -8) + storm(G6, -10, PAWN, -24, -18, -12) +
         storm(H6, -10, PAWN, -24, -18, -12);
  return s;
}

// Files with no enemy pawn at and beside the king, worse when no own pawn either.
int open_files(const EvalState& e, Side side, int kf) {
  const int own_empty = side == WHITE ? 8 : 1, enemy_empty = side == WHITE ? 1 : 8;
  int s = 0;
  for (int f = kf - 1; f <= kf + 1; f++) {
    if (f < 1 || f > 8 || e.rear_pawn_rank[-side][f] != enemy_empty) continue;
    int bare = e.rear_pawn_rank[side][f] == own_empty;
    if (f == kf) s -= bare ? 24 : 12;
    else s -= bare ? 16 : 8;
  }
  return s;
}

// One body per colour, so that every square it reads is a constant.
template <Side side>
int opening_terms_of(EvalState& e) {
  const int pawn = side * PAWN;
  const int up = side * 10;
  const int d_home = side == WHITE ? D2 : D7, e_home = side == WHITE ? E2 : E7;
  const int start[6] = {B1, C1, F1, G1, D2, E2};
  int v = 0;
  if (pos.board[d_home] == pawn && pos.board[d_home + up] != EMPTY) v -= 20;
  if (pos.board[e_home] == pawn && pos.board[e_home + up] != EMPTY) v -= 20;
  if (pos.has_castled[side]) v += 20;
  int count = pos.has_castled[side] ? 1 : 0;
  for (int sq : start) count += touched(side == WHITE ? sq : mirror_square(sq));
  e.development_count[side] = count;
  if (pos.board[d_home + 2 * up] == pawn || pos.board[e_home + 2 * up] == pawn) v += 10;
  if (pos.pawn_count[side] < pos.pawn_count[-side] &&
      pos.piece_count[WHITE] == pos.piece_count[BLACK])
    v -= 40;
  return v + DEVELOPMENT_BONUS[count];
}

// One body per colour, as for the opening terms: the shelter before it is
// scaled by the enemy's material.
template <Side side>
int shelter_cover(const EvalState& e) {
  const int kf = file_of[pos.king_square[side]];
  const int distance = kf - file_of[pos.king_square[-side]];
  const int near = distance >= -1 && distance <= 1;
  const int storming =
      pos.has_castled[WHITE] && pos.has_castled[BLACK] && (distance > 2 || distance < -2);
  int v = 0;
  if (kf <= 3) v = side == WHITE ? white_queen_side(near, storming) : black_queen_side(near, storming);
  else if (kf >= (side == WHITE ? 7 : 6))
    v = side == WHITE ? white_king_side(near, storming) : black_king_side(near, storming);
  return v + open_files(e, side, kf);
}

int scaled_shelter(const EvalState& e, Side side, int cover) {
  return cover * e.non_pawn_material[-side] / FULL_PIECE_MATERIAL;
}

// The covers of both kings, remembered: besides the pawns they read only the
// files of the kings, whether each side has castled and whether a bishop
// stands on a fianchetto square (b2, g2, b7, g7), which the context holds.
// Slots are replaced unconditionally; a used slot's context is never 0.
struct ShelterCacheEntry {
  PerSide<std::uint64_t> pawns;
  std::uint32_t context;
  PerSide<std::int16_t> cover;
};
constexpr int SHELTER_CACHE_SLOT_BITS = 12;
// Each search thread keeps its own.
thread_local constinit ShelterCacheEntry shelter_cache[1 << SHELTER_CACHE_SLOT_BITS]{};

// A side's bishops on its b and g fianchetto squares, read from its bishops'
// bits as the b square's bit and the bit five above it (the g square's).
static_assert(bit_of_square[G2] - bit_of_square[B2] == 5 && bit_of_square[G7] - bit_of_square[B7] == 5);
std::uint32_t fianchetto_bishops(Side side, int b_square) {
  return static_cast<std::uint32_t>(pieces_of_type(side, BISHOP) >> bit_of_square[b_square]) & 0x21;
}

std::uint32_t shelter_context() {
  return 1u | static_cast<std::uint32_t>(file_of[pos.king_square[WHITE]]) << 1 |
         static_cast<std::uint32_t>(file_of[pos.king_square[BLACK]]) << 5 |
         static_cast<std::uint32_t>(pos.has_castled[WHITE] != 0) << 9 |
         static_cast<std::uint32_t>(pos.has_castled[BLACK] != 0) << 10 |
         fianchetto_bishops(WHITE, B2) << 11 | fianchetto_bishops(BLACK, B7) << 12;
}

}  // namespace

PerSide<int> king_shelters(const EvalState& e) {
  const PerSide<std::uint64_t> pawns = {{pieces_of_type(WHITE, PAWN), pieces_of_type(BLACK, PAWN)}};
  const std::uint32_t context = shelter_context();
  const std::uint64_t mixed = pawns[WHITE] * 0x9e3779b97f4a7c15 + pawns[BLACK] * 0xc2b2ae3d27d4eb4f +
                              static_cast<std::uint64_t>(context) * 0x165667b19e3779f9;
  ShelterCacheEntry& slot = shelter_cache[mixed >> (64 - SHELTER_CACHE_SLOT_BITS)];
  if (slot.context != context || slot.pawns[WHITE] != pawns[WHITE] || slot.pawns[BLACK] != pawns[BLACK]) {
    slot.pawns = pawns;
    slot.context = context;
    slot.cover[WHITE] = static_cast<std::int16_t>(shelter_cover<WHITE>(e));
    slot.cover[BLACK] = static_cast<std::int16_t>(shelter_cover<BLACK>(e));
  }
  return {{scaled_shelter(e, WHITE, slot.cover[WHITE]), scaled_shelter(e, BLACK, slot.cover[BLACK])}};
}

int opening_terms(EvalState& e, Side side) {
  return side == WHITE ? opening_terms_of<WHITE>(e) : opening_terms_of<BLACK>(e);
}

int king_shelter(const EvalState& e, Side side) {
  return scaled_shelter(e, side, side == WHITE ? shelter_cover<WHITE>(e) : shelter_cover<BLACK>(e));
}

namespace {

template <Side side>
int king_middlegame_of(int sq) {
  const int home = side == WHITE ? E1 : E8, queen_corner = side == WHITE ? A1 : A8,
            king_corner = side == WHITE ? H1 : H8;
  const int lost =
      !pos.has_castled[side] && (touched(home) || (touched(queen_corner) && touched(king_corner)));
  return (side == WHITE ? KING_PST_MIDDLE[sq] : KING_PST_MIDDLE_BLACK[sq]) - 20 * lost;
}

template <Side side>
int king_endgame_of(int sq) {
  int v = KING_PST_END[sq];
  int gap = pos.king_square[WHITE] - pos.king_square[BLACK];
  if (pos.piece_count[WHITE] <= 1 && pos.piece_count[BLACK] <= 1 &&
      (gap == 20 || gap == -20 || gap == 2 || gap == -2))
    v += side * pos.side_to_move > 0 ? -20 : 20;
  return v;
}

}  // namespace

int king_term_middlegame(int sq) {
  return pos.board[sq] > 0 ? king_middlegame_of<WHITE>(sq) : king_middlegame_of<BLACK>(sq);
}

int king_term_endgame(int sq) {
  return pos.board[sq] > 0 ? king_endgame_of<WHITE>(sq) : king_endgame_of<BLACK>(sq);
}

