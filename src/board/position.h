// The position a search thread works on: board, counters, keys, the undo and
// move stacks.
#pragma once

#include <array>
#include <cstdint>

constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;
constexpr int OFF_BOARD = 100;

// A side is the sign of its piece codes and of its forward step (White's are
// positive), so s * PAWN and 10 * s stay plain arithmetic; -s is the opponent.
enum Side : int { BLACK = -1, WHITE = 1 };
constexpr Side operator-(Side s) { return static_cast<Side>(-static_cast<int>(s)); }
constexpr Side side_of_code(int code) { return code > 0 ? WHITE : BLACK; }
inline constexpr Side BOTH_SIDES[2] = {WHITE, BLACK};

// Stands for neither side where a setting may name one.
constexpr int NO_SIDE = 2;

// One value for each side, indexed by the side itself, so that a bare slot
// number cannot be used in its place. White's value comes first.
template <typename T>
struct PerSide {
  T slot[2];
  constexpr T& operator[](Side s) { return slot[slot_of(s)]; }
  constexpr const T& operator[](Side s) const { return slot[slot_of(s)]; }
  // White's slot 0, Black's 1: the sign bit of the side itself, which takes no
  // comparison to read.
  static constexpr unsigned slot_of(Side s) { return static_cast<unsigned>(s) >> 31; }
  bool operator==(const PerSide&) const = default;
};
static_assert(sizeof(PerSide<int>) == 2 * sizeof(int), "a pair of values and nothing more");

// Squares of the 10 x 12 mailbox: a1 = 21 ... h8 = 98.
constexpr int A8 = 91, B8 = 92, C8 = 93, D8 = 94, E8 = 95, F8 = 96, G8 = 97, H8 = 98;
constexpr int A7 = 81, B7 = 82, C7 = 83, D7 = 84, E7 = 85, F7 = 86, G7 = 87, H7 = 88;
constexpr int A6 = 71, B6 = 72, C6 = 73, D6 = 74, E6 = 75, F6 = 76, G6 = 77, H6 = 78;
constexpr int A5 = 61, B5 = 62, C5 = 63, D5 = 64, E5 = 65, F5 = 66, G5 = 67, H5 = 68;
constexpr int A4 = 51, B4 = 52, C4 = 53, D4 = 54, E4 = 55, F4 = 56, G4 = 57, H4 = 58;
constexpr int A3 = 41, B3 = 42, C3 = 43, D3 = 44, E3 = 45, F3 = 46, G3 = 47, H3 = 48;
constexpr int A2 = 31, B2 = 32, C2 = 33, D2 = 34, E2 = 35, F2 = 36, G2 = 37, H2 = 38;
constexpr int A1 = 21, B1 = 22, C1 = 23, D1 = 24, E1 = 25, F1 = 26, G1 = 27, H1 = 28;

// Material values; the king's is never counted in a side's material.
constexpr int PAWN_VALUE = 100;
constexpr int KNIGHT_VALUE = 320;
constexpr int BISHOP_VALUE = 330;
constexpr int ROOK_VALUE = 520;
constexpr int QUEEN_VALUE = 990;
constexpr int KING_VALUE = 2000;
// Each side's material at the start: eight pawns, two of each minor piece and
// rook, a queen.
constexpr int START_MATERIAL =
    8 * PAWN_VALUE + 2 * (KNIGHT_VALUE + BISHOP_VALUE + ROOK_VALUE) + QUEEN_VALUE;

extern const int piece_value[7];

// The most pawns and pieces (king included) a side can have; every set-up refuses
// more, so tables indexed by these counts need no larger bound.
constexpr int MAX_PAWNS = 8;
constexpr int MAX_PIECES = 16;

// Which castling a king move is; the rook moves with it.
enum Castle : int { NO_CASTLE = 0, KING_SIDE = 1, QUEEN_SIDE = 2 };

struct Move {
  int from;
  int to;
  int captured;
  int promotion;
  Castle castle;
  int ep_victim;
  int score;
};

struct MovePair {
  int from;
  int to;
};

// Per-ply tables hold MAX_PLY plies; a search node at ply MAX_PLY - 1 answers
// with the static evaluation, so no per-ply table is ever indexed past its end.
constexpr int MAX_PLY = 64;
constexpr int MOVES_PER_PLY = 256;
constexpr int MOVE_STACK_SIZE = MAX_PLY * MOVES_PER_PLY;

// The move's own fields follow the key in Move's order (make_move copies them
// as one block).
struct UndoRecord {
  int key_low;
  int key_high;
  int from;
  int to;
  int captured;
  int promotion;
  Castle castle;
  int ep_victim;
  int halfmove_clock;
  int previous_ep_square;
  // The side that made the move: a takeback gives the move back to it, even
  // when the move was handed over to the other side meanwhile.
  Side mover;
};

// The longest legal game has fewer plies than this; game moves are refused
// beyond it, so the stack always has room for the deepest search line on top.
constexpr int MAX_GAME_PLY = 17800;
constexpr int UNDO_STACK_SIZE = MAX_GAME_PLY + MAX_PLY + 8;

// The board with its counters, key and pieces bits, and the plies: everything
// that making and taking back moves changes, small enough to copy.
struct BoardState {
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
  // Each side's pieces as bits of the 64 board squares, a1 = bit 0 ... h8 = bit 63:
  // the same facts as the mailbox, kept beside it by make_move and unmake_move so
  // that scans visit only the occupied squares, in square order from either end.
  PerSide<std::uint64_t> pieces_of;
  // Each side's pieces of one type as pieces bits, indexed by the piece code itself
  // (-KING .. KING, shifted by KING; the EMPTY slot stays clear), so that make_move
  // finds a piece's type bits from the code it reads off the board. Also kept by
  // make_move and unmake_move: the evaluation reads its pieces type by type.
  std::uint64_t pieces_by_code[2 * KING + 1];
  bool operator==(const BoardState&) const = default;
};

// The position of one search thread: the board state, the undo stack (game
// history below the root, the search line above it) and the move stack of the
// search's lists. Each thread has its own, reached as pos: an object with no
// constructor to run, so that reading it is one load at a fixed offset from the
// thread pointer.
struct Position : BoardState {
  UndoRecord undo_stack[UNDO_STACK_SIZE];
  // The lists of the plies: ply p's moves are entries first_move[p] up to
  // first_move[p + 1].
  Move move_stack[MOVE_STACK_SIZE];
  int first_move[MAX_PLY + 1];
};
extern thread_local constinit Position pos;

// Eight bits a rank and ten cells a mailbox row: each rank up adds two.
constexpr int square_of_bit(int bit) { return A1 + bit + 2 * (bit >> 3); }
constexpr std::array<std::uint8_t, 120> make_bit_of_square() {
  std::array<std::uint8_t, 120> bits{};
  for (int bit = 0; bit < 64; ++bit) bits[square_of_bit(bit)] = static_cast<std::uint8_t>(bit);
  return bits;
}
inline constexpr std::array<std::uint8_t, 120> bit_of_square = make_bit_of_square();
// Each square's bit read whole: a load instead of a load, a constant and a shift.
// A border cell reads as bit 0, as its bit_of_square does.
constexpr std::array<std::uint64_t, 120> make_square_bits() {
  std::array<std::uint64_t, 120> bits{};
  for (int square = 0; square < 120; ++square) bits[square] = std::uint64_t{1} << bit_of_square[square];
  return bits;
}
inline constexpr std::array<std::uint64_t, 120> square_bits = make_square_bits();
inline std::uint64_t square_bit(int square) { return square_bits[square]; }
// Indexed from the slot of code 0, so that the shift by KING folds into the
// address instead of being added to the code first.
inline std::uint64_t& pieces_of_code(int code) { return (pos.pieces_by_code + KING)[code]; }
inline std::uint64_t pieces_of_type(Side s, int type) {
  return (pos.pieces_by_code + KING)[s * type];
}
// pieces_of and pieces_by_code from the board, after the board has been written directly.
void collect_piece_bits();
bool piece_bits_match_board();

// Zobrist keys: zobrist[code + 7][square], zobrist_side[side], zobrist_ep[square].
// Keys are drawn for the squares below 99 only; the rows are padded to a power
// of two so that finding a key takes a shift instead of a multiplication.
constexpr int ZOBRIST_DRAWN_SQUARES = 99;
extern std::uint64_t zobrist[14][128];
extern PerSide<std::uint64_t> zobrist_side;
// Both sides' keys at once: what every move changes the key by for the side.
extern std::uint64_t zobrist_side_change;
extern std::uint64_t zobrist_ep[99];

inline std::uint32_t key_low(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
inline std::uint32_t key_high(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }

// Next 32-bit output of the key generator (lagged Fibonacci, lags 24 and 55).
std::uint32_t draw_key_word();
void compute_key();
void new_game();
