// Reading a position: a FEN record, or the placements of edit mode.
#include "board/fen.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/hash_tables.h"
#include "board/movegen.h"

namespace {

inline bool playable(int square) {
  return square >= 21 && square <= 98 && square % 10 >= 1 && square % 10 <= 8;
}

// Material, pawn and piece counts, the king squares and the pieces' bits, from the board.
void recount() {
  for (Side s : BOTH_SIDES) pos.material[s] = pos.pawn_count[s] = pos.piece_count[s] = 0;
  for (int square = 21; square <= 98; ++square) {
    int code = pos.board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    Side side = side_of_code(code);
    int type = std::abs(code);
    if (type == KING) {
      pos.king_square[side] = square;
      continue;
    }
    pos.material[side] += piece_value[type];
    if (type == PAWN)
      ++pos.pawn_count[side];
    else
      ++pos.piece_count[side];
  }
  collect_piece_bits();
}

// What the generators and the evaluation can work on: one king, at most
// MAX_PIECES pieces and MAX_PAWNS pawns a side, no pawn on a back rank, and no king
// that could be taken at once. The evaluation's count-indexed tables end there.
// Returns why the board is not such a position, or nullptr.
const char* unplayable_reason() {
  PerSide<int> kings = {{0, 0}};
  PerSide<int> pieces = {{0, 0}};
  PerSide<int> pawns = {{0, 0}};
  for (int square = 21; square <= 98; ++square) {
    int code = pos.board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    Side side = side_of_code(code);
    ++pieces[side];
    if (std::abs(code) == KING) ++kings[side];
    if (std::abs(code) == PAWN) {
      if (square <= H1 || square >= A8) return "a pawn stands on a back rank";
      ++pawns[side];
    }
  }
  for (Side s : BOTH_SIDES) {
    if (kings[s] != 1) return "each side needs exactly one king";
    if (pieces[s] > MAX_PIECES) return "a side has too many men";
    if (pawns[s] > MAX_PAWNS) return "a side has too many pawns";
  }
  if (square_attacked(pos.king_square[-pos.side_to_move], pos.side_to_move)) return "the side to move could take the king";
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
    } else if (int type = piece_code(c); type != 0) {
      if (!playable(square) || rank_squares >= 8) {
        fits = false;
      } else {
        pos.board[square] = std::isupper(static_cast<unsigned char>(c)) ? type : -type;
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
  if (pos.board[king_home(side)] != side * KING || pos.board[rook_home(right)] != side * ROOK) return false;
  pos.has_castled[side] = 0;
  pos.square_move_count[king_home(side)] = 0;
  pos.square_move_count[rook_home(right)] = 0;
  return true;
}

const char* read_castling(const char* p, int& rights) {
  pos.has_castled[WHITE] = pos.has_castled[BLACK] = 1;
  for (int square = 21; square <= 98; ++square) pos.square_move_count[square] = 1;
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
  int mover = -pos.side_to_move;
  return pos.board[target] == EMPTY && pos.board[target - 10 * mover] == EMPTY &&
         pos.board[target + 10 * mover] == mover * PAWN;
}

// The target square counts only where a double step of the side that has just
// moved can have left it.
void read_en_passant(const char* p) {
  pos.ep_square = 0;
  int file = 0;
  for (;; ++p) {
    if (*p >= 'a' && *p <= 'h') {
      file = *p - 'a' + 1;
      pos.ep_square = file;
    } else if (*p >= '1' && *p <= '8') {
      pos.ep_square = file + 10 * (*p - '0' + 1);
    } else if (*p != '-') {
      break;
    }
  }
  int rank = pos.ep_square / 10 - 1;
  if (!playable(pos.ep_square) || rank != (pos.side_to_move == WHITE ? 6 : 3) || !double_step_made(pos.ep_square))
    pos.ep_square = 0;
}

// The home pieces' counters tell the evaluation which pieces are still
// undeveloped. A rook at home whose wing has no right keeps its counter while
// its king's is clear, so that the right of the other wing gives it none.
void mark_home_pieces(int rights) {
  static const int minor_homes[4][2] = {{B1, KNIGHT}, {C1, BISHOP}, {G1, KNIGHT}, {F1, BISHOP}};
  for (const auto& home : minor_homes) {
    if (pos.board[home[0]] == home[1]) pos.square_move_count[home[0]] = 0;
    if (pos.board[home[0] + 70] == -home[1]) pos.square_move_count[home[0] + 70] = 0;
  }
  for (int right = 0; right < 4; ++right) {
    Side side = right < 2 ? WHITE : BLACK;
    int rook = rook_home(right);
    bool king_clear = pos.square_move_count[king_home(side)] == 0;
    if (pos.board[rook] == side * ROOK && (!king_clear || (rights >> right & 1) != 0))
      pos.square_move_count[rook] = 0;
  }
}

// The game's history starts at the position set up.
void fresh_history() {
  pos.first_move[0] = 0;
  pos.search_ply = 0;
  pos.halfmove_clock = 0;
  pos.game_ply = 0;
}

}  // namespace

void clear_board() {
  for (int square = 0; square < 120; ++square) pos.board[square] = playable(square) ? EMPTY : OFF_BOARD;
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
  for (; *p == 'w' || *p == 'b'; ++p) pos.side_to_move = *p == 'w' ? WHITE : BLACK;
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
  for (int square = 21; square <= 98; ++square) pos.square_move_count[square] = 1;
  fresh_history();
  pos.ep_square = 0;
  compute_key();
  clear_hash_tables();
}
