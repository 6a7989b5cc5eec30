// Reading a position: a FEN record, or the placements of edit mode.
#include "board/fen.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/movegen.h"

namespace {

inline bool playable(int square) {
  return square >= 21 && square <= 98 && square % 10 >= 1 && square % 10 <= 8;
}

// Material, pawn and piece counts, the king squares and the men's bits, from the board.
void recount() {
  for (Side s : BOTH_SIDES) material[s] = pawn_count[s] = piece_count[s] = 0;
  for (int square = 21; square <= 98; ++square) {
    int code = board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    Side side = side_of_code(code);
    int kind = std::abs(code);
    if (kind == KING) {
      king_square[side] = square;
      continue;
    }
    material[side] += piece_value[kind];
    if (kind == PAWN)
      ++pawn_count[side];
    else
      ++piece_count[side];
  }
  collect_men();
}

// What the generators and the evaluation can work on: one king, at most
// MAX_MEN men and MAX_PAWNS pawns a side, no pawn on a back rank, and no king
// that could be taken at once. The evaluation's count-indexed tables end there.
// Returns why the board is not such a position, or nullptr.
const char* unplayable_reason() {
  PerSide<int> kings = {{0, 0}};
  PerSide<int> men = {{0, 0}};
  PerSide<int> pawns = {{0, 0}};
  for (int square = 21; square <= 98; ++square) {
    int code = board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    Side side = side_of_code(code);
    ++men[side];
    if (std::abs(code) == KING) ++kings[side];
    if (std::abs(code) == PAWN) {
      if (square <= H1 || square >= A8) return "a pawn stands on a back rank";
      ++pawns[side];
    }
  }
  for (Side s : BOTH_SIDES) {
    if (kings[s] != 1) return "each side needs exactly one king";
    if (men[s] > MAX_MEN) return "a side has too many men";
    if (pawns[s] > MAX_PAWNS) return "a side has too many pawns";
  }
  if (square_attacked(king_square[-side_to_move], side_to_move)) return "the side to move could take the king";
  return nullptr;
}

// Piece placement from a8 on; false when it runs past h1 or past the eighth
// square of a rank. Returns the character that ended it.
const char* read_placement(const char* p, bool& fits) {
  int square = A8;
  int rank_squares = 0;
  int ranks = 1;
  for (;; ++p) {
    char c = *p;
    if (c == '/') {
      square -= 18;
      rank_squares = 0;
      if (++ranks > 8) fits = false;
    } else if (c >= '1' && c <= '8') {
      square += c - '0';
      rank_squares += c - '0';
      if (rank_squares > 8) fits = false;
    } else if (int kind = piece_code(c); kind != 0) {
      if (!playable(square) || rank_squares >= 8) {
        fits = false;
      } else {
        board[square] = std::isupper(static_cast<unsigned char>(c)) ? kind : -kind;
      }
      ++square;
      ++rank_squares;
    } else {
      return p;
    }
  }
}

inline const char* next_field(const char* p) { return *p != 0 ? p + 1 : p; }

// Castling rights granted by the record, one bit per letter of "KQkq".
constexpr char CASTLING_LETTERS[] = "KQkq";

inline int king_home(Side side) { return side == WHITE ? E1 : E8; }
inline int rook_home(int right) { return (right % 2 == 0 ? H1 : A1) + (right < 2 ? 0 : 70); }

// A castling letter counts only while that king and that rook are at home.
bool castling_letter(int right) {
  Side side = right < 2 ? WHITE : BLACK;
  if (board[king_home(side)] != side * KING || board[rook_home(right)] != side * ROOK) return false;
  has_castled[side] = 0;
  square_move_count[king_home(side)] = 0;
  square_move_count[rook_home(right)] = 0;
  return true;
}

const char* read_castling(const char* p, int& rights) {
  has_castled[WHITE] = has_castled[BLACK] = 1;
  for (int square = 21; square <= 98; ++square) square_move_count[square] = 1;
  rights = 0;
  for (; *p != 0 && std::strchr("KQkq-", *p) != nullptr; ++p) {
    if (*p == '-') continue;
    int right = static_cast<int>(std::strchr(CASTLING_LETTERS, *p) - CASTLING_LETTERS);
    if (castling_letter(right)) rights |= 1 << right;
  }
  return p;
}

// Where the side that has just moved can have left the target square with a
// double step: the square passed and the pawn's start square are empty, and
// that side's pawn stands just past the target.
bool double_step_made(int target) {
  int mover = -side_to_move;
  return board[target] == EMPTY && board[target - 10 * mover] == EMPTY &&
         board[target + 10 * mover] == mover * PAWN;
}

// The target square counts only where a double step of the side that has just
// moved can have left it.
void read_en_passant(const char* p) {
  ep_square = 0;
  int file = 0;
  for (;; ++p) {
    if (*p >= 'a' && *p <= 'h') {
      file = *p - 'a' + 1;
      ep_square = file;
    } else if (*p >= '1' && *p <= '8') {
      ep_square = file + 10 * (*p - '0' + 1);
    } else if (*p != '-') {
      break;
    }
  }
  int rank = ep_square / 10 - 1;
  if (!playable(ep_square) || rank != (side_to_move == WHITE ? 6 : 3) || !double_step_made(ep_square))
    ep_square = 0;
}

// The home pieces' counters tell the evaluation which pieces are still
// undeveloped. A rook at home whose wing has no right keeps its counter while
// its king's is clear, so that the right of the other wing gives it none.
void mark_home_pieces(int rights) {
  static const int minor_homes[4][2] = {{B1, KNIGHT}, {C1, BISHOP}, {G1, KNIGHT}, {F1, BISHOP}};
  for (const auto& home : minor_homes) {
    if (board[home[0]] == home[1]) square_move_count[home[0]] = 0;
    if (board[home[0] + 70] == -home[1]) square_move_count[home[0] + 70] = 0;
  }
  for (int right = 0; right < 4; ++right) {
    Side side = right < 2 ? WHITE : BLACK;
    int rook = rook_home(right);
    bool king_clear = square_move_count[king_home(side)] == 0;
    if (board[rook] == side * ROOK && (!king_clear || (rights >> right & 1) != 0))
      square_move_count[rook] = 0;
  }
}

// The game's history starts at the position set up.
void fresh_history() {
  first_move[0] = 0;
  search_ply = 0;
  halfmove_clock = 0;
  game_ply = 0;
}

}  // namespace

void clear_board() {
  for (int square = 0; square < 120; ++square) board[square] = playable(square) ? EMPTY : OFF_BOARD;
}

constexpr char PIECE_LETTERS[] = "PNBRQK";

int piece_code(char letter) {
  if (letter == 0) return 0;
  const char* found = std::strchr(PIECE_LETTERS, std::toupper(static_cast<unsigned char>(letter)));
  return found != nullptr ? static_cast<int>(found - PIECE_LETTERS) + 1 : 0;
}

const char* recount_placed_position() {
  recount();
  return unplayable_reason();
}

const char* read_fen(const char* fen) {
  clear_board();
  bool fits = true;
  const char* p = next_field(read_placement(fen, fits));
  bool side_given = *p == 'w' || *p == 'b';
  for (; *p == 'w' || *p == 'b'; ++p) side_to_move = *p == 'w' ? WHITE : BLACK;
  int rights;
  p = read_castling(next_field(p), rights);
  read_en_passant(next_field(p));
  recount();
  const char* refusal = !fits         ? "the placement runs past the board"
                        : !side_given ? "the record gives no side to move"
                                      : unplayable_reason();
  if (refusal != nullptr) return refusal;
  mark_home_pieces(rights);
  fresh_history();
  compute_key();
  clear_hash_tables();
  return nullptr;
}

void settle_edited_position() {
  for (int square = 21; square <= 98; ++square) square_move_count[square] = 1;
  fresh_history();
  ep_square = 0;
  compute_key();
  clear_hash_tables();
}
