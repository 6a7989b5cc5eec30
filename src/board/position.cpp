// The game position, its Zobrist key and key generator, and new game.
#include "board/position.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/hash_tables.h"
#include "board/movegen.h"

const int piece_value[7] = {0, PAWN_VALUE, KNIGHT_VALUE, BISHOP_VALUE,
                            ROOK_VALUE, QUEEN_VALUE, KING_VALUE};

// Each thread's copy starts zeroed, so even the border cells read EMPTY and side_to_move is
// neither side until a set-up such as new_game fills it.
thread_local constinit Position pos{};

// Adding 7 to a piece code gives rows 1 (black king) to 13 (white king). Row 7 belongs to EMPTY
// and never enters a key in compute_key.
std::uint64_t zobrist[14][128];
PerSide<std::uint64_t> zobrist_side;
std::uint64_t zobrist_side_change;
std::uint64_t zobrist_ep[99];

namespace {

constexpr int X = OFF_BOARD;

// Rank 8 at the top, as the board is seen from White's side.
constexpr int start_board[120] = {
    X, X,  X,  X,  X,  X,  X,  X,  X,  X,
    X, X,  X,  X,  X,  X,  X,  X,  X,  X,
    X, -4, -2, -3, -5, -6, -3, -2, -4, X,  // rank 8
    X, -1, -1, -1, -1, -1, -1, -1, -1, X,  // rank 7
    X, 0,  0,  0,  0,  0,  0,  0,  0,  X,  // rank 6
    X, 0,  0,  0,  0,  0,  0,  0,  0,  X,  // rank 5
    X, 0,  0,  0,  0,  0,  0,  0,  0,  X,  // rank 4
    X, 0,  0,  0,  0,  0,  0,  0,  0,  X,  // rank 3
    X, 1,  1,  1,  1,  1,  1,  1,  1,  X,  // rank 2
    X, 4,  2,  3,  5,  6,  3,  2,  4,  X,  // rank 1
    X, X,  X,  X,  X,  X,  X,  X,  X,  X,
    X, X,  X,  X,  X,  X,  X,  X,  X,  X,
};

// The picture above is drawn with rank 8 first; the mailbox keeps rank 1 low.
constexpr int start_cell(int square) {
  // Only rows 2 to 9 are flipped, the border rows being alike: e1 is cell 25, row 2, so it reads
  // picture cell 95, the white king.
  int row = square / 10;
  int mirrored_row = row >= 2 && row <= 9 ? 11 - row : row;
  return start_board[mirrored_row * 10 + square % 10];
}

// Seed words from a fixed mixing function, so that every build draws the same keys.
constexpr std::array<std::uint32_t, 55> make_seed_words() {
  std::array<std::uint32_t, 55> words{};
  for (int i = 0; i < 55; ++i) {
    // Counting from i + 1 matters: a zero input would pass through every step below as zero.
    std::uint64_t z = static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    words[i] = static_cast<std::uint32_t>(z);
  }
  return words;
}

constexpr std::array<std::uint32_t, 55> seed_words = make_seed_words();

// A ring of the last 55 words, with both indices walking downwards. Unlike pos, it is shared by
// all threads.
std::uint32_t generator_state[55];
int generator_j;
int generator_k;
bool generator_seeded = false;

std::uint64_t draw_key() {
  // Two statements fix the order of the draws; within one expression the compiler could choose
  // either, and the keys would differ between builds.
  std::uint64_t low = draw_key_word();
  std::uint64_t high = draw_key_word();
  return low | (high << 32);
}

// The order of the loops decides which key each square gets. The generator is not reseeded, so a
// second call draws different keys and every key computed before it becomes meaningless.
void draw_all_keys() {
  for (auto& row : zobrist)
    for (int square = 0; square < ZOBRIST_DRAWN_SQUARES; ++square) row[square] = draw_key();
  zobrist_side[WHITE] = draw_key();
  zobrist_side[BLACK] = draw_key();
  zobrist_side_change = zobrist_side[WHITE] ^ zobrist_side[BLACK];
  for (auto& key : zobrist_ep) key = draw_key();
  pos.position_key = 0;
}

}  // namespace

std::uint32_t draw_key_word() {
  if (!generator_seeded) {
    for (int i = 0; i < 55; ++i) generator_state[i] = seed_words[i];
    generator_j = 54;
    generator_k = 23;
    generator_seeded = true;
  }
  // The sum wraps modulo 2^32 and replaces the oldest word. The first call adds words 54 and 23;
  // after 24 calls generator_k has wrapped to 54 and reads that first sum, which is the lag of 24.
  std::uint32_t word = generator_state[generator_j] += generator_state[generator_k];
  generator_j = generator_j == 0 ? 54 : generator_j - 1;
  generator_k = generator_k == 0 ? 54 : generator_k - 1;
  return word;
}

namespace {

// The board's pieces, as pieces_of and pieces_by_code should hold them.
struct Pieces {
  PerSide<std::uint64_t> of_side = {{0, 0}};
  std::uint64_t by_code[2 * KING + 1] = {};
};

Pieces piece_bits_on_board() {
  Pieces pieces;
  for (int bit = 0; bit < 64; ++bit) {
    int code = pos.board[square_of_bit(bit)];
    // side_of_code would count an empty square as Black's.
    if (code == EMPTY) continue;
    pieces.of_side[side_of_code(code)] |= std::uint64_t{1} << bit;
    pieces.by_code[code + KING] |= std::uint64_t{1} << bit;
  }
  return pieces;
}

}  // namespace

void collect_piece_bits() {
  const Pieces pieces = piece_bits_on_board();
  pos.pieces_of = pieces.of_side;
  std::memcpy(pos.pieces_by_code, pieces.by_code, sizeof pos.pieces_by_code);
}

bool piece_bits_match_board() {
  const Pieces pieces = piece_bits_on_board();
  return pieces.of_side[WHITE] == pos.pieces_of[WHITE] &&
         pieces.of_side[BLACK] == pos.pieces_of[BLACK] &&
         std::memcmp(pieces.by_code, pos.pieces_by_code, sizeof pos.pieces_by_code) == 0;
}

// Covers the pieces, the side to move and the en-passant square; castling state and move counts
// are left out. The scan crosses border cells, which must be skipped because OFF_BOARD + 7 lies
// far beyond the table's rows.
void compute_key() {
  std::uint64_t key = 0;
  for (int square = 21; square <= 98; ++square) {
    int code = pos.board[square];
    if (code != EMPTY && code != OFF_BOARD) key ^= zobrist[code + 7][square];
  }
  key ^= zobrist_side[pos.side_to_move];
  if (pos.ep_square != 0) key ^= zobrist_ep[pos.ep_square];
  pos.position_key = key;
}

// The keys must be drawn before compute_key, which also needs the board, side and en-passant
// square already set. The hash tables are cleared because entries from an earlier game were stored
// under other keys.
void new_game() {
  for (int square = 0; square < 120; ++square) pos.board[square] = start_cell(square);
  pos.king_square[WHITE] = E1;
  pos.king_square[BLACK] = E8;
  pos.has_castled[WHITE] = pos.has_castled[BLACK] = 0;
  for (int square = 21; square <= 98; ++square) pos.square_move_count[square] = 0;
  pos.game_ply = 0;
  pos.halfmove_clock = 0;
  draw_all_keys();
  pos.side_to_move = WHITE;
  pos.ep_square = 0;
  compute_key();
  collect_piece_bits();
  obtain_hash_tables_once();
  clear_hash_tables();
  for (Side s : BOTH_SIDES) {
    pos.material[s] = START_MATERIAL;
    // Two knights, two bishops, two rooks and the queen; neither king nor pawns are included.
    pos.piece_count[s] = 7;
    pos.pawn_count[s] = 8;
  }
  pos.first_move[0] = 0;
  pos.search_ply = 0;
}
