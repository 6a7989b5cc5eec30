// Square names and the two move notations.
#include "board/move_text.h"

#include <cstdlib>

char* square_text(int square, char* buffer) {
  // The range is tested first, so the board is never read outside 21 to 98.
  if (square >= 21 && square <= 98 && pos.board[square] != OFF_BOARD) {
    // Square 52 has column 2 and row 5, which gives "b4".
    buffer[0] = static_cast<char>('a' + square % 10 - 1);
    buffer[1] = static_cast<char>('1' + square / 10 - 2);
  } else {
    buffer[0] = buffer[1] = '-';
  }
  buffer[2] = 0;
  return buffer;
}

char* coordinate_text(const Move& m, char* buffer) {
  square_text(m.from, buffer);
  // Overwrites the terminator left by the first square, so the order matters.
  square_text(m.to, buffer + 2);
  buffer[4] = m.promotion != 0 ? PROTOCOL_LETTERS[m.promotion] : 0;
  buffer[5] = 0;
  return buffer;
}

char* console_move_text(const Move& m, char* buffer) {
  // Black's codes are negative; the magnitude indexes the letters.
  buffer[0] = CONSOLE_LETTERS[std::abs(pos.board[m.from])];
  square_text(m.from, buffer + 1);
  buffer[3] = m.captured != 0 ? 'x' : '-';
  square_text(m.to, buffer + 4);
  buffer[6] = m.promotion != 0 ? CONSOLE_LETTERS[m.promotion] : 0;
  buffer[7] = 0;
  return buffer;
}
