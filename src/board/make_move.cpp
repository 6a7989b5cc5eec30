// Playing a move and taking it back; keys and counters change by difference.
#include "board/make_move.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "board/position.h"

UndoRecord undo_stack[UNDO_STACK_SIZE];

namespace {

// The move's own fields, from to ep_victim, lie alike in Move and UndoRecord:
// recording a move copies them as one block.
constexpr std::size_t MOVE_FIELDS_BYTES = offsetof(Move, score);
static_assert(offsetof(Move, from) == 0 && offsetof(Move, ep_victim) + sizeof(int) == MOVE_FIELDS_BYTES);
static_assert(offsetof(UndoRecord, to) - offsetof(UndoRecord, from) == offsetof(Move, to));
static_assert(offsetof(UndoRecord, captured) - offsetof(UndoRecord, from) == offsetof(Move, captured));
static_assert(offsetof(UndoRecord, promotion) - offsetof(UndoRecord, from) == offsetof(Move, promotion));
static_assert(offsetof(UndoRecord, castle) - offsetof(UndoRecord, from) == offsetof(Move, castle));
static_assert(offsetof(UndoRecord, ep_victim) - offsetof(UndoRecord, from) == offsetof(Move, ep_victim));

inline std::uint64_t piece_key(int code, int square) { return zobrist[code + 7][square]; }

// Takes the captured piece off the board and the opponent's counters.
inline void remove_captured(const Move& m, Side s) {
  if (m.ep_victim > 0) {
    board[m.ep_victim] = EMPTY;
    const std::uint64_t victim = square_bit(m.ep_victim);
    men_of[-s] ^= victim;
    men_of_code(-s * PAWN) ^= victim;
    --pawn_count[-s];
    material[-s] -= PAWN_VALUE;
  } else if (m.captured != 0) {
    const std::uint64_t victim = square_bit(m.to);
    men_of[-s] ^= victim;
    men_of_code(-s * m.captured) ^= victim;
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
    const std::uint64_t to = square_bit(m.to);
    men_of_code(s * PAWN) ^= to;
    men_of_code(s * m.promotion) ^= to;
    material[s] += piece_value[m.promotion] - PAWN_VALUE;
    ++piece_count[s];
    --pawn_count[s];
  } else if (m.castle == KING_SIDE) {
    board[m.to + 1] = EMPTY;
    board[m.to - 1] = s * ROOK;
    const std::uint64_t rook = square_bit(m.to + 1) | square_bit(m.to - 1);
    men_of[s] ^= rook;
    men_of_code(s * ROOK) ^= rook;
    has_castled[s] = 1;
  } else if (m.castle == QUEEN_SIDE) {
    board[m.to - 2] = EMPTY;
    board[m.to + 1] = s * ROOK;
    const std::uint64_t rook = square_bit(m.to - 2) | square_bit(m.to + 1);
    men_of[s] ^= rook;
    men_of_code(s * ROOK) ^= rook;
    has_castled[s] = 1;
  }
}

// A pawn's double step, which leaves an en passant square behind it.
inline bool double_step(const Move& m, Side s, int p) {
  return p == s * PAWN && (m.to - m.from) * s == 20;
}

// The key after m, played by side s with its man p.
inline std::uint64_t key_after_move(const Move& m, Side s, int p) {
  // The key leaves one side's term for the other's: the same change either way.
  std::uint64_t k = position_key ^ zobrist_side[WHITE] ^ zobrist_side[BLACK] ^ piece_key(p, m.from);
  if (ep_square != 0) k ^= zobrist_ep[ep_square];
  if (double_step(m, s, p)) k ^= zobrist_ep[m.from + 10 * s];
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

}  // namespace

std::uint64_t key_after(const Move& m) { return key_after_move(m, side_to_move, board[m.from]); }

void make_move(int index) {
  // A copy: the writes to the board and the counters below could otherwise be
  // taken to change the move, whose fields would then be read again after each.
  const Move m = move_stack[index];
  Side s = side_to_move;

  ++search_ply;
  UndoRecord& record = undo_stack[game_ply];
  record.key_low = static_cast<int>(key_low(position_key));
  record.key_high = static_cast<int>(key_high(position_key));
  std::memcpy(&record.from, &m.from, MOVE_FIELDS_BYTES);
  record.halfmove_clock = halfmove_clock;
  record.previous_ep_square = ep_square;
  record.mover = s;
  ++game_ply;
  int p = board[m.from];
  position_key = key_after_move(m, s, p);

  ++square_move_count[m.from];
  ++square_move_count[m.to];
  halfmove_clock = (p == PAWN || p == -PAWN || m.captured != 0) ? 0 : halfmove_clock + 1;
  ep_square = double_step(m, s, p) ? m.from + 10 * s : 0;

  remove_captured(m, s);
  board[m.to] = p;
  board[m.from] = EMPTY;
  const std::uint64_t path = square_bit(m.from) | square_bit(m.to);
  men_of[s] ^= path;
  men_of_code(p) ^= path;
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
  const std::uint64_t path = square_bit(r.from) | square_bit(r.to);
  men_of[s] ^= path;
  men_of_code(board[r.from]) ^= path;

  if (r.ep_victim > 0 && r.captured == PAWN) {
    board[r.to] = EMPTY;
    board[r.ep_victim] = -s * PAWN;
    const std::uint64_t victim = square_bit(r.ep_victim);
    men_of[-s] ^= victim;
    men_of_code(-s * PAWN) ^= victim;
    material[-s] += PAWN_VALUE;
    ++pawn_count[-s];
  } else if (r.captured == 0) {
    board[r.to] = EMPTY;
  } else {
    board[r.to] = -s * r.captured;
    const std::uint64_t victim = square_bit(r.to);
    men_of[-s] ^= victim;
    men_of_code(-s * r.captured) ^= victim;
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
    const std::uint64_t rook = square_bit(r.to + 1) | square_bit(r.to - 1);
    men_of[s] ^= rook;
    men_of_code(s * ROOK) ^= rook;
    has_castled[s] = 0;
  } else if (r.castle == QUEEN_SIDE) {
    board[r.to - 2] = s * ROOK;
    board[r.to + 1] = EMPTY;
    const std::uint64_t rook = square_bit(r.to - 2) | square_bit(r.to + 1);
    men_of[s] ^= rook;
    men_of_code(s * ROOK) ^= rook;
    has_castled[s] = 0;
  }

  if (r.promotion != 0) {
    board[r.from] = s * PAWN;
    const std::uint64_t from = square_bit(r.from);
    men_of_code(s * r.promotion) ^= from;
    men_of_code(s * PAWN) ^= from;
    material[s] += PAWN_VALUE - piece_value[r.promotion];
    ++pawn_count[s];
    --piece_count[s];
  } else if (board[r.from] == s * KING) {
    king_square[s] = r.from;
  }
  assert(men_match_board());
}
