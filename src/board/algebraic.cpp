// Algebraic notation: SAN written from the legal moves of the position, and
// typed moves read by trying every meaning of their capitals.
#include "board/algebraic.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_text.h"

namespace {

// English piece letters by magnitude, as SAN writes them.
constexpr const char* SAN_LETTERS = " PNBRQK";

// The longest typed text worth reading ("Cg1xf3+!?" and room to spare).
constexpr int TYPED_TEXT_LIMIT = 16;

inline int file_of(int square) { return square % 10; }
inline int rank_of(int square) { return square / 10 - 1; }

inline bool same_move(const Move& a, const Move& b) {
  return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// Generates the current ply's list and calls visit(index) for each legal
// entry, after the move has been tried and taken back.
template <typename Visit>
void for_each_legal(Visit visit) {
  generate_moves();
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    make_move(i);
    bool safe = king_safe_after_move();
    unmake_move();
    if (safe) visit(i);
  }
}

// '+' when the move just made checks the side to move, '#' when that check
// is mate, else 0.
char check_mark() {
  if (!square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move)) return 0;
  return legal_moves().empty() ? '#' : '+';
}

// The types a capital can name as a piece: English or Spanish letters, and P
// for a pawn. R is the Spanish king and the English rook.
struct PieceTypes {
  int types[2];
};
PieceTypes types_of_letter(char c) {
  switch (c) {
    case 'K':
      return {{KING, EMPTY}};
    case 'R':
      return {{KING, ROOK}};
    case 'D':
    case 'Q':
      return {{QUEEN, EMPTY}};
    case 'T':
      return {{ROOK, EMPTY}};
    case 'A':
    case 'B':
      return {{BISHOP, EMPTY}};
    case 'C':
    case 'N':
      return {{KNIGHT, EMPTY}};
    case 'P':
      return {{PAWN, EMPTY}};
    default:
      return {{EMPTY, EMPTY}};
  }
}

inline bool is_file(char c) { return c >= 'A' && c <= 'H'; }
inline bool is_rank(char c) { return c >= '1' && c <= '8'; }

// One meaning of a typed move: the moving piece's type, what is said of its
// square, whether it takes, the target and the promotion letter (0 for none).
struct Reading {
  int type;
  int from_file;  // 1..8, 0 when not written
  int from_rank;  // 1..8, 0 when not written
  bool capture;
  int to;
  char promotion_letter;
};

// What follows the piece letter (for a pawn, the whole text):
// [file][rank][x or -] file rank [[=] piece]. False when it does not read so.
bool read_move_body(const char* text, int type, Reading& r) {
  r = {type, 0, 0, false, 0, 0};
  int n = static_cast<int>(std::strlen(text));
  if (n >= 2 && text[n - 2] == '=') {
    r.promotion_letter = text[n - 1];
    n -= 2;
  } else if (n >= 1 && std::isalpha(static_cast<unsigned char>(text[n - 1]))) {
    r.promotion_letter = text[n - 1];
    n -= 1;
  }
  if (n < 2 || !is_file(text[n - 2]) || !is_rank(text[n - 1])) return false;
  r.to = (text[n - 2] - 'A' + 1) + 10 * (text[n - 1] - '1' + 2);
  n -= 2;
  if (n >= 1 && (text[n - 1] == 'X' || text[n - 1] == '-')) {
    r.capture = text[n - 1] == 'X';
    n -= 1;
  }
  int i = 0;
  if (i < n && is_file(text[i])) r.from_file = text[i++] - 'A' + 1;
  if (i < n && is_rank(text[i])) r.from_rank = text[i++] - '0';
  return i == n;
}

// Does the promotion letter name the piece (a knight to a queen)?
bool names_promotion(char letter, int piece) {
  for (int type : types_of_letter(letter).types)
    if (type == piece && type >= KNIGHT && type <= QUEEN) return true;
  return false;
}

// A pawn's push is written by its target alone or with its whole square
// ("e4", "e2-e4"): "cc3" is no push, so "Cc3" names only the knight.
bool pawn_push_fits(const Reading& r, const Move& m) {
  return m.captured == 0 && file_of(m.from) == file_of(m.to) && (r.from_file == 0) == (r.from_rank == 0);
}

// Does the legal move m fit the reading? A pawn's push is written without x
// and its capture with it; a piece may leave its x out; castling is only
// written as such.
bool fits(const Reading& r, const Move& m) {
  if (m.to != r.to || std::abs(pos.board[m.from]) != r.type || m.castle != NO_CASTLE) return false;
  if (r.from_file != 0 && file_of(m.from) != r.from_file) return false;
  if (r.from_rank != 0 && rank_of(m.from) != r.from_rank) return false;
  if (r.capture && m.captured == 0) return false;
  if (r.type == PAWN && !r.capture && !pawn_push_fits(r, m)) return false;
  if (m.promotion == 0) return r.promotion_letter == 0;
  return names_promotion(r.promotion_letter, m.promotion);
}

// The castling a text names, or NO_CASTLE.
Castle castling_of(const char* text) {
  if (!std::strcmp(text, "O-O") || !std::strcmp(text, "0-0")) return KING_SIDE;
  if (!std::strcmp(text, "O-O-O") || !std::strcmp(text, "0-0-0")) return QUEEN_SIDE;
  return NO_CASTLE;
}

}  // namespace

std::vector<Move> legal_moves() {
  std::vector<Move> legal;
  for_each_legal([&](int i) { legal.push_back(pos.move_stack[i]); });
  return legal;
}

char* san_text(Move m, char* buffer) {
  const int type = std::abs(pos.board[m.from]);
  // Rivals: other pieces of the same type that can go to the same square.
  bool rivals = false, rival_on_file = false, rival_on_rank = false;
  char mark = 0;
  for_each_legal([&](int i) {
    const Move& other = pos.move_stack[i];
    if (same_move(other, m)) {
      make_move(i);
      mark = check_mark();
      unmake_move();
    } else if (other.to == m.to && other.from != m.from &&
               std::abs(pos.board[other.from]) == type) {
      rivals = true;
      rival_on_file |= file_of(other.from) == file_of(m.from);
      rival_on_rank |= rank_of(other.from) == rank_of(m.from);
    }
  });

  char* p = buffer;
  char square[SQUARE_TEXT_SIZE];
  if (m.castle != NO_CASTLE) {
    std::strcpy(p, m.castle == KING_SIDE ? "O-O" : "O-O-O");
    p += std::strlen(p);
  } else {
    square_text(m.from, square);
    if (type != PAWN) {
      *p++ = SAN_LETTERS[type];
      // The file tells the pieces apart if it can, else the rank, else both.
      if (rivals && (!rival_on_file || rival_on_rank)) *p++ = square[0];
      if (rivals && rival_on_file) *p++ = square[1];
    } else if (m.captured != 0) {
      *p++ = square[0];
    }
    if (m.captured != 0) *p++ = 'x';
    square_text(m.to, p);
    p += 2;
    if (m.promotion != 0) {
      *p++ = '=';
      *p++ = SAN_LETTERS[m.promotion];
    }
  }
  if (mark != 0) *p++ = mark;
  *p = 0;
  return buffer;
}

std::vector<Move> algebraic_candidates(const char* text) {
  std::vector<Move> found;
  int n = static_cast<int>(std::strlen(text));
  if (n > TYPED_TEXT_LIMIT) return found;
  char typed[TYPED_TEXT_LIMIT + 1];
  for (int i = 0; i < n; ++i) typed[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  while (n > 0 && std::strchr("+#!?", typed[n - 1]) != nullptr) --n;
  typed[n] = 0;
  if (n == 0) return found;

  if (Castle castle = castling_of(typed); castle != NO_CASTLE) {
    for_each_legal([&](int i) {
      if (pos.move_stack[i].castle == castle) found.push_back(pos.move_stack[i]);
    });
    return found;
  }

  // A piece letter with the rest, and a pawn's move when the text starts with a file.
  Reading readings[3];
  int count = 0;
  for (int type : types_of_letter(typed[0]).types)
    if (type != EMPTY && read_move_body(typed + 1, type, readings[count])) ++count;
  if (is_file(typed[0]) && read_move_body(typed, PAWN, readings[count])) ++count;

  for_each_legal([&](int i) {
    for (int k = 0; k < count; ++k) {
      if (fits(readings[k], pos.move_stack[i])) {
        found.push_back(pos.move_stack[i]);
        break;
      }
    }
  });
  return found;
}
