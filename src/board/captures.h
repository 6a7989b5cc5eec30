// Captures and queen promotions for the quiescence search.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"

// Plain captures take only pieces of type lowest_victim or above (none when it is
// KING), in the order and with the scores the whole list would give them; a
// promoting pawn takes any piece.
void generate_captures(const MoveOrdering& order, int lowest_victim = PAWN);

// The keys after the moves of this list, worked out ahead to find their
// evaluation slots. Such a move never castles, takes en passant or steps a
// pawn two squares: beyond the side to move and the en passant square, which
// change alike for the whole list and are read once, only its piece, its victim
// and a promotion change the key.
class CaptureKeys {
 public:
  CaptureKeys()
      : side_(pos.side_to_move),
        common_(pos.position_key ^ zobrist_side_change ^
                (pos.ep_square != 0 ? zobrist_ep[pos.ep_square] : 0)) {}

  std::uint64_t after(const Move& m) const {
    const int piece = pos.board[m.from];
    const int arriving = m.promotion > 0 ? side_ * m.promotion : piece;
    std::uint64_t key = common_ ^ zobrist[piece + 7][m.from] ^ zobrist[arriving + 7][m.to];
    if (m.captured != 0) key ^= zobrist[-side_ * m.captured + 7][m.to];
    return key;
  }

 private:
  Side side_;
  std::uint64_t common_;
};
