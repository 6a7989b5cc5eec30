/*
 * Prints the board rank by rank from the signed piece codes in pos.board, without changing the
 * position.
 */
#include "ui/diagram.h"

#include <cstdio>
#include <cstdlib>

#include "board/move_text.h"
#include "board/position.h"

// The console's own piece letters, so the diagram reads like the engine's moves.
static char square_letter(int piece) {
  if (piece == EMPTY) return '.';
  char letter = CONSOLE_LETTERS[std::abs(piece)];
  // The sign gives the colour; the shift to lower case relies on CONSOLE_LETTERS holding capitals.
  return piece > 0 ? letter : static_cast<char>(letter - 'A' + 'a');
}

static void print_rank(int rank) {
  std::printf("%d ", rank);
  // Squares are numbered 10 * (rank + 1) + file, so a1 is 21, e4 is 55 and h8 is 98.
  for (int file = 1; file <= 8; file++)
    std::printf(" %c", square_letter(pos.board[10 * (rank + 1) + file]));
  std::fputs("\n", stdout);
}

void print_board() {
  std::fputs("\n", stdout);
  for (int rank = 8; rank >= 1; rank--) print_rank(rank);
  std::fputs("   a b c d e f g h\n\n", stdout);
}
