// The one game position, its hash key and counters, the game settings that a
// new game resets, and the memory of the two hash tables.
#pragma once

#include <cstdint>

constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;
constexpr int OFF_BOARD = 100;

constexpr int WHITE = 1;
constexpr int BLACK = -1;
constexpr int NO_SIDE = 2;

// Per-side arrays hold White in slot 0 and Black in slot 1.
constexpr int side_slot(int side) { return side == WHITE ? 0 : 1; }

// Squares of the 10 x 12 mailbox: a1 = 21 ... h8 = 98.
constexpr int A1 = 21, B1 = 22, C1 = 23, D1 = 24, E1 = 25, F1 = 26, G1 = 27, H1 = 28;
constexpr int A8 = 91, B8 = 92, C8 = 93, D8 = 94, E8 = 95, F8 = 96, G8 = 97, H8 = 98;

// Milliseconds that stand for "no practical time limit".
constexpr int NO_TIME_LIMIT_MS = 33554432;

extern const int piece_value[7];

extern int board[120];
extern int side_to_move;
extern int king_square[2];
extern int material[2];
extern int pawn_count[2];
extern int piece_count[2];
extern unsigned char has_castled[2];
extern int square_move_count[120];
extern int ep_square;
extern int halfmove_clock;
extern int game_ply;
extern int search_ply;
extern std::uint64_t position_key;

extern int square_distance[100][100];

// Zobrist keys: zobrist[code + 7][square], zobrist_side[side_slot], zobrist_ep[square].
extern std::uint64_t zobrist[14][100];
extern std::uint64_t zobrist_side[2];
extern std::uint64_t zobrist_ep[99];

// Game settings; new_game gives them their start values.
extern int move_time_ms;
extern int max_depth;
extern int moves_to_go;
extern int engine_side;
extern int force_mode;
extern int xboard_mode;
extern int new_game_marker;
extern int test_mode;

// The two hash tables live on the heap; their layouts belong to the search and
// the evaluation.
struct TTEntry;
struct EvalCacheEntry;
constexpr int TT_ENTRIES = 1198372;
constexpr int TT_ENTRY_BYTES = 28;
constexpr int EVAL_CACHE_ENTRIES = 0x80000;
constexpr int EVAL_CACHE_ENTRY_BYTES = 16;
extern TTEntry* transposition_table;
extern int tt_entry_count;
extern EvalCacheEntry* eval_cache;
extern int eval_cache_entry_count;

inline std::uint32_t key_low(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
inline std::uint32_t key_high(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }

// Next 32-bit output of the key generator (lagged Fibonacci, lags 24 and 55).
std::uint32_t draw_key_word();
void compute_key();
void new_game();
void clear_hash_tables();
void free_hash_tables();
