// Writing the position as a FEN record.
#include "board/fen_text.h"

#include <cstdio>
#include <cstdlib>

#include "board/move_text.h"
#include "board/position.h"

namespace {

// FEN letters by piece code magnitude, White's in upper case.
constexpr const char* FEN_LETTERS = " PNBRQK";

char fen_letter(int code) {
  char letter = FEN_LETTERS[std::abs(code)];
  return code > 0 ? letter : static_cast<char>(letter - 'A' + 'a');
}

// A castling right stands while king and rook are home and neither has moved.
bool castling_right(Side s, int king, int rook) {
  return pos.board[king] == s * KING && pos.board[rook] == s * ROOK &&
         pos.square_move_count[king] == 0 && pos.square_move_count[rook] == 0;
}

}  // namespace

char* fen_text(char* buffer) {
  char* p = buffer;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int code = pos.board[A1 + 10 * rank + file];
      if (code == EMPTY) {
        ++empty;
        continue;
      }
      if (empty > 0) *p++ = static_cast<char>('0' + empty);
      empty = 0;
      *p++ = fen_letter(code);
    }
    if (empty > 0) *p++ = static_cast<char>('0' + empty);
    if (rank > 0) *p++ = '/';
  }
  *p++ = ' ';
  *p++ = pos.side_to_move == WHITE ? 'w' : 'b';
  *p++ = ' ';
  const char* rights_start = p;
  if (castling_right(WHITE, E1, H1)) *p++ = 'K';
  if (castling_right(WHITE, E1, A1)) *p++ = 'Q';
  if (castling_right(BLACK, E8, H8)) *p++ = 'k';
  if (castling_right(BLACK, E8, A8)) *p++ = 'q';
  if (p == rights_start) *p++ = '-';
  // The square a pawn of the other side passed over; not after a hand-over.
  char ep[SQUARE_TEXT_SIZE] = "-";
  if (pos.ep_square != 0 && pos.ep_square / 10 == (pos.side_to_move == WHITE ? 7 : 4))
    square_text(pos.ep_square, ep);
  std::snprintf(p, FEN_TEXT_SIZE - (p - buffer), " %s %d 1", ep, pos.halfmove_clock);
  return buffer;
}
