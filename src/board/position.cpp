// The game position, its Zobrist key and key generator, new game, and the
// memory of the two hash tables.
#include "board/position.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "board/movegen.h"

const int piece_value[7] = {0, PAWN_VALUE, KNIGHT_VALUE, BISHOP_VALUE,
                            ROOK_VALUE, QUEEN_VALUE, KING_VALUE};

int board[120];
Side side_to_move;
PerSide<int> king_square;
PerSide<int> material;
PerSide<int> pawn_count;
PerSide<int> piece_count;
PerSide<unsigned char> has_castled;
int square_move_count[120];
int ep_square;
int halfmove_clock;
int game_ply;
int search_ply;
std::uint64_t position_key;
PerSide<std::uint64_t> men_of;
std::uint64_t men_by_code[2 * KING + 1];

std::uint64_t zobrist[14][128];
PerSide<std::uint64_t> zobrist_side;
std::uint64_t zobrist_side_change;
std::uint64_t zobrist_ep[99];

TTEntry* transposition_table;
int tt_entry_count;
EvalCacheEntry* eval_cache;
int eval_cache_entry_count;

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
  int row = square / 10;
  int mirrored_row = row >= 2 && row <= 9 ? 11 - row : row;
  return start_board[mirrored_row * 10 + square % 10];
}

// Seed words from a fixed mixing function, so that every build draws the same keys.
constexpr std::array<std::uint32_t, 55> make_seed_words() {
  std::array<std::uint32_t, 55> words{};
  for (int i = 0; i < 55; ++i) {
    std::uint64_t z = static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    words[i] = static_cast<std::uint32_t>(z);
  }
  return words;
}

constexpr std::array<std::uint32_t, 55> seed_words = make_seed_words();

std::uint32_t generator_state[55];
int generator_j;
int generator_k;
bool generator_seeded = false;

std::uint64_t draw_key() {
  std::uint64_t low = draw_key_word();
  std::uint64_t high = draw_key_word();
  return low | (high << 32);
}

void draw_all_keys() {
  for (auto& row : zobrist)
    for (int square = 0; square < ZOBRIST_DRAWN_SQUARES; ++square) row[square] = draw_key();
  zobrist_side[WHITE] = draw_key();
  zobrist_side[BLACK] = draw_key();
  zobrist_side_change = zobrist_side[WHITE] ^ zobrist_side[BLACK];
  for (auto& key : zobrist_ep) key = draw_key();
  position_key = 0;
}

// The tables are probed at random all over: on large pages far fewer of those
// probes miss the address cache. Where the system cannot give large pages the
// tables simply stay on small ones.
constexpr std::size_t LARGE_PAGE = std::size_t{1} << 21;

// Not cleared here: new_game clears the tables right after it obtains them.
void* large_page_table(std::size_t entries, std::size_t entry_bytes) {
  std::size_t bytes = (entries * entry_bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  void* table = std::aligned_alloc(LARGE_PAGE, bytes);
  if (table == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(table, bytes, MADV_HUGEPAGE);
#endif
  return table;
}

void obtain_hash_tables() {
  void* tt = large_page_table(TT_ENTRIES, TT_ENTRY_BYTES);
  void* cache = large_page_table(EVAL_CACHE_ENTRIES, EVAL_CACHE_ENTRY_BYTES);
  if (tt == nullptr || cache == nullptr) {
    std::printf("Sin memoria suficiente para las hash.\n");
    std::exit(1);
  }
  transposition_table = static_cast<TTEntry*>(tt);
  eval_cache = static_cast<EvalCacheEntry*>(cache);
  tt_entry_count = TT_ENTRIES;
  eval_cache_entry_count = EVAL_CACHE_ENTRIES;
}

}  // namespace

std::uint32_t draw_key_word() {
  if (!generator_seeded) {
    for (int i = 0; i < 55; ++i) generator_state[i] = seed_words[i];
    generator_j = 54;
    generator_k = 23;
    generator_seeded = true;
  }
  std::uint32_t word = generator_state[generator_j] += generator_state[generator_k];
  generator_j = generator_j == 0 ? 54 : generator_j - 1;
  generator_k = generator_k == 0 ? 54 : generator_k - 1;
  return word;
}

namespace {

// The board's men, as men_of and men_by_code should hold them.
struct Men {
  PerSide<std::uint64_t> of_side = {{0, 0}};
  std::uint64_t by_code[2 * KING + 1] = {};
};

Men men_on_board() {
  Men men;
  for (int bit = 0; bit < 64; ++bit) {
    int code = board[square_of_bit(bit)];
    if (code == EMPTY) continue;
    men.of_side[side_of_code(code)] |= std::uint64_t{1} << bit;
    men.by_code[code + KING] |= std::uint64_t{1} << bit;
  }
  return men;
}

}  // namespace

void collect_men() {
  const Men men = men_on_board();
  men_of = men.of_side;
  std::memcpy(men_by_code, men.by_code, sizeof men_by_code);
}

bool men_match_board() {
  const Men men = men_on_board();
  return men.of_side[WHITE] == men_of[WHITE] && men.of_side[BLACK] == men_of[BLACK] &&
         std::memcmp(men.by_code, men_by_code, sizeof men_by_code) == 0;
}

void compute_key() {
  std::uint64_t key = 0;
  for (int square = 21; square <= 98; ++square) {
    int code = board[square];
    if (code != EMPTY && code != OFF_BOARD) key ^= zobrist[code + 7][square];
  }
  key ^= zobrist_side[side_to_move];
  if (ep_square != 0) key ^= zobrist_ep[ep_square];
  position_key = key;
}

void clear_hash_tables() {
  std::memset(static_cast<void*>(transposition_table), 0,
              static_cast<std::size_t>(tt_entry_count) * TT_ENTRY_BYTES);
  std::memset(static_cast<void*>(eval_cache), 0,
              static_cast<std::size_t>(eval_cache_entry_count) * EVAL_CACHE_ENTRY_BYTES);
}

void free_hash_tables() {
  std::free(transposition_table);
  std::free(eval_cache);
  transposition_table = nullptr;
  eval_cache = nullptr;
}

bool resize_transposition_table(long long entries) {
  if (entries < 1 || entries > INT_MAX) return false;
  void* table = large_page_table(static_cast<std::size_t>(entries), TT_ENTRY_BYTES);
  if (table == nullptr) return false;
  std::free(transposition_table);
  transposition_table = static_cast<TTEntry*>(table);
  tt_entry_count = static_cast<int>(entries);
  std::memset(table, 0, static_cast<std::size_t>(entries) * TT_ENTRY_BYTES);
  return true;
}

void new_game() {
  for (int square = 0; square < 120; ++square) board[square] = start_cell(square);
  king_square[WHITE] = E1;
  king_square[BLACK] = E8;
  has_castled[WHITE] = has_castled[BLACK] = 0;
  for (int square = 21; square <= 98; ++square) square_move_count[square] = 0;
  game_ply = 0;
  halfmove_clock = 0;
  draw_all_keys();
  side_to_move = WHITE;
  ep_square = 0;
  compute_key();
  collect_men();
  if (transposition_table == nullptr) obtain_hash_tables();
  clear_hash_tables();
  for (Side s : BOTH_SIDES) {
    material[s] = START_MATERIAL;
    piece_count[s] = 7;
    pawn_count[s] = 8;
  }
  first_move[0] = 0;
  search_ply = 0;
}
