// Playing a move and taking it back; keys and counters change by difference.
#include "board/make_move.h"

#include <cassert>

#include "board/position.h"

UndoRecord undo_stack[UNDO_STACK_SIZE];

namespace {

inline std::uint64_t piece_key(int code, int square) { return zobrist[code + 7][square]; }

// Takes the captured piece off the board and the opponent's counters.
inline void remove_captured(const Move& m, Side s) {
  if (m.ep_victim > 0) {
    board[m.ep_victim] = EMPTY;
    men_of[-s] ^= square_bit(m.ep_victim);
    --pawn_count[-s];
    material[-s] -= PAWN_VALUE;
  } else if (m.captured != 0) {
    men_of[-s] ^= square_bit(m.to);
    material[-s] -= piece_value[m.captured];
    if (m.captured == PAWN)
      --pawn_count[-s];
    else
      --piece_count[-s];
  }
}

// Promotion, or the rook's part of a castling move.
inline void finish_special(const Move& m, Side s) {
  if (m.promotion > 0) {
    board[m.to] = s * m.promotion;
    material[s] += piece_value[m.promotion] - PAWN_VALUE;
    ++piece_count[s];
    --pawn_count[s];
  } else if (m.castle == KING_SIDE) {
    board[m.to + 1] = EMPTY;
    board[m.to - 1] = s * ROOK;
    men_of[s] ^= square_bit(m.to + 1) | square_bit(m.to - 1);
    has_castled[s] = 1;
  } else if (m.castle == QUEEN_SIDE) {
    board[m.to - 2] = EMPTY;
    board[m.to + 1] = s * ROOK;
    men_of[s] ^= square_bit(m.to - 2) | square_bit(m.to + 1);
    has_castled[s] = 1;
  }
}

}  // namespace

std::uint64_t key_after(const Move& m) {
  Side s = side_to_move;
  int p = board[m.from];
  // The key leaves one side's term for the other's: the same change either way.
  std::uint64_t k = position_key ^ zobrist_side[WHITE] ^ zobrist_side[BLACK] ^ piece_key(p, m.from);
  if (ep_square != 0) k ^= zobrist_ep[ep_square];
  if (p == s * PAWN && (m.to - m.from) * s == 20) k ^= zobrist_ep[m.from + 10 * s];
  if (m.ep_victim > 0)
    k ^= piece_key(-s * PAWN, m.ep_victim);
  else if (m.captured != 0)
    k ^= piece_key(-s * m.captured, m.to);
  if (m.castle == KING_SIDE)
    k ^= piece_key(s * ROOK, m.to + 1) ^ piece_key(s * ROOK, m.to - 1);
  else if (m.castle == QUEEN_SIDE)
    k ^= piece_key(s * ROOK, m.to - 2) ^ piece_key(s * ROOK, m.to + 1);
  return k ^ piece_key(m.promotion > 0 ? s * m.promotion : p, m.to);
}

void make_move(int index) {
  const Move& m = move_stack[index];
  Side s = side_to_move;

  ++search_ply;
  undo_stack[game_ply] = {static_cast<int>(key_low(position_key)),
                          static_cast<int>(key_high(position_key)), halfmove_clock, m.from, m.to,
                          m.ep_victim, ep_square, m.captured, m.promotion, m.castle, s};
  ++game_ply;
  position_key = key_after(m);

  int p = board[m.from];
  ++square_move_count[m.from];
  ++square_move_count[m.to];
  halfmove_clock = (p == PAWN || p == -PAWN || m.captured != 0) ? 0 : halfmove_clock + 1;
  ep_square = p == s * PAWN && (m.to - m.from) * s == 20 ? m.from + 10 * s : 0;

  remove_captured(m, s);
  board[m.to] = p;
  board[m.from] = EMPTY;
  men_of[s] ^= square_bit(m.from) | square_bit(m.to);
  finish_special(m, s);
  if (p == s * KING) king_square[s] = m.to;

  side_to_move = -s;
  assert(men_match_board());
}

void unmake_move() {
  --search_ply;
  --game_ply;
  // A copy: the board writes below could otherwise be taken to change the record.
  const UndoRecord r = undo_stack[game_ply];

  ep_square = r.previous_ep_square;
  position_key = static_cast<std::uint32_t>(r.key_low) |
                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.key_high)) << 32;
  halfmove_clock = r.halfmove_clock;

  board[r.from] = board[r.to];
  // The mover comes from the record: the move may have been handed over since.
  Side s = r.mover;
  side_to_move = s;
  men_of[s] ^= square_bit(r.from) | square_bit(r.to);

  if (r.ep_victim > 0 && r.captured == PAWN) {
    board[r.to] = EMPTY;
    board[r.ep_victim] = -s * PAWN;
    men_of[-s] ^= square_bit(r.ep_victim);
    material[-s] += PAWN_VALUE;
    ++pawn_count[-s];
  } else if (r.captured == 0) {
    board[r.to] = EMPTY;
  } else {
    board[r.to] = -s * r.captured;
    men_of[-s] ^= square_bit(r.to);
    material[-s] += piece_value[r.captured];
    if (r.captured == PAWN)
      ++pawn_count[-s];
    else
      ++piece_count[-s];
  }

  --square_move_count[r.from];
  --square_move_count[r.to];

  if (r.castle == KING_SIDE) {
    board[r.to + 1] = s * ROOK;
    board[r.to - 1] = EMPTY;
    men_of[s] ^= square_bit(r.to + 1) | square_bit(r.to - 1);
    has_castled[s] = 0;
  } else if (r.castle == QUEEN_SIDE) {
    board[r.to - 2] = s * ROOK;
    board[r.to + 1] = EMPTY;
    men_of[s] ^= square_bit(r.to - 2) | square_bit(r.to + 1);
    has_castled[s] = 0;
  }

  if (r.promotion != 0) {
    board[r.from] = s * PAWN;
    material[s] += PAWN_VALUE - piece_value[r.promotion];
    ++pawn_count[s];
    --piece_count[s];
  } else if (board[r.from] == s * KING) {
    king_square[s] = r.from;
  }
  assert(men_match_board());
}
