// Typed squares, and typed coordinate moves checked against the generator.
#include "ui/notation.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/position.h"

int parse_square(const char* text) {
  if (text[0] < 'A' || text[0] > 'H' || text[1] < '1' || text[1] > '8') return 0;
  return (text[0] - 'A' + 1) + 10 * (text[1] - '1' + 2);
}

namespace {

// The piece a promotion letter asks for; anything else means a queen.
int promotion_piece(char letter) {
  switch (letter) {
    case 'C':
    case 'N':
      return KNIGHT;
    case 'A':
    case 'B':
      return BISHOP;
    case 'T':
    case 'R':
      return ROOK;
    default:
      return QUEEN;
  }
}

// The generated entry that the typed squares and promotion letter name, or -1.
int find_move(int from, int to, char promotion_letter) {
  int wanted = promotion_piece(promotion_letter);
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    const Move& m = pos.move_stack[i];
    if (m.from == from && m.to == to && (m.promotion == 0 || m.promotion == wanted)) return i;
  }
  return -1;
}

}  // namespace

int play_typed_move(char* text, int* attacked_king) {
  *attacked_king = 0;
  for (char* c = text; *c != 0; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  if (std::strlen(text) < 4) return 0;
  // The undo stack holds the longest legal game; later moves are refused.
  if (game_history_full()) return 0;
  int from = parse_square(text);
  int to = parse_square(text + 2);
  generate_moves();
  int index = find_move(from, to, text[4]);
  if (index < 0) return 0;

  pos.search_ply = 0;
  make_move(index);
  Side mover = -pos.side_to_move;
  int king = pos.king_square[mover];
  if (square_attacked(king, pos.side_to_move)) {
    *attacked_king = king;
    unmake_move();
    return 0;
  }
  return 1;
}

int legal_move_index(int from, int to) {
  generate_moves();
  int index = find_move(from, to, 'Q');
  if (index < 0) return -1;
  make_move(index);
  bool legal = !square_attacked(pos.king_square[-pos.side_to_move], pos.side_to_move);
  unmake_move();
  return legal ? index : -1;
}

int enter_user_move(char* text) {
  int attacked_king;
  if (play_typed_move(text, &attacked_king)) return 1;
  if (attacked_king != 0) {
    char square[SQUARE_TEXT_SIZE];
    std::printf("\nRey %s en %s en jaque\n", pos.side_to_move == WHITE ? "blanco" : "negro",
                square_text(attacked_king, square));
  }
  return 0;
}
