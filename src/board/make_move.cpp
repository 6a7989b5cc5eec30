// Playing a move and taking it back; keys and counters change by difference.
#include "board/make_move.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "board/position.h"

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
// The key's halves lie in the record as the key does in memory, low half
// first: the key is stored and read back as one word.
static_assert(offsetof(UndoRecord, key_high) == offsetof(UndoRecord, key_low) + sizeof(int));
static_assert(std::endian::native == std::endian::little);

// The rows counted from the row of code 0, so that the row's offset folds into
// the address instead of being added to the code first.
inline std::uint64_t piece_key(int code, int square) { return (zobrist + 7)[code][square]; }

// A move or its record as a move value, each field read as a plain int
// straight from where it lies: a copy of the whole move, spilled and read back,
// costs more. The helpers below take either.
template <typename Record>
inline Move fields_of(const Record& m) {
  return {m.from, m.to, m.captured, m.promotion, m.castle, m.ep_victim, 0};
}

// The en passant square a pawn's double step leaves behind; 0 after any other move.
// Both tests are read at once: whether the piece is a pawn is as often true as
// not, while a double step forward is rare for any piece, so one well-predicted
// branch decides.
inline int ep_square_after(const auto& m, Side s, int p) {
  return ((p == s * PAWN) & ((m.to - m.from) * s == 20)) ? m.from + 10 * s : 0;
}

// Where a taken piece stood: en passant takes beside the target square.
inline int victim_square(const auto& m) { return m.ep_victim > 0 ? m.ep_victim : m.to; }

// The code the moved piece shows on its target square.
inline int landed_code(const auto& m, Side s, int p) {
  return m.promotion > 0 ? s * m.promotion : p;
}

// The rook's squares of a castling move, before and after.
struct RookPath {
  int from;
  int to;
};
inline RookPath castling_rook(const auto& m) {
  return m.castle == KING_SIDE ? RookPath{m.to + 1, m.to - 1} : RookPath{m.to - 2, m.to + 1};
}

// The key after m, played by side s with its piece p.
inline std::uint64_t key_after_move(const auto& m, Side s, int p) {
  // The key leaves one side's term for the other's: the same change either way.
  std::uint64_t k = pos.position_key ^ zobrist_side_change ^ piece_key(p, m.from) ^
                    piece_key(landed_code(m, s, p), m.to);
  if (pos.ep_square != 0) k ^= zobrist_ep[pos.ep_square];
  if (const int ep = ep_square_after(m, s, p); ep != 0) k ^= zobrist_ep[ep];
  if (m.captured != 0) k ^= piece_key(-s * m.captured, victim_square(m));
  if (m.castle != NO_CASTLE) {
    const RookPath rook = castling_rook(m);
    k ^= piece_key(s * ROOK, rook.from) ^ piece_key(s * ROOK, rook.to);
  }
  return k;
}

// Moves the piece of this code between the two squares, on the board and in the
// pieces' bits of side s.
inline void shift_piece(int code, int from, int to, Side s) {
  pos.board[to] = code;
  pos.board[from] = EMPTY;
  const std::uint64_t path = square_bit(from) | square_bit(to);
  pos.pieces_of[s] ^= path;
  pieces_of_code(code) ^= path;
}

// The pieces' bits and counters of the side that owns a piece of this code, as it
// leaves (by -1) or comes back (by 1); the board is written by the caller.
inline void count_taken_piece(int code, int square, Side owner, int by) {
  const std::uint64_t bit = square_bit(square);
  pos.pieces_of[owner] ^= bit;
  pieces_of_code(code) ^= bit;
  const int type = owner * code;
  pos.material[owner] += by * piece_value[type];
  // Pawns and pieces are taken about as often: counted by arithmetic rather
  // than by a branch on the type, which would be mispredicted half the time.
  const int pawn = type == PAWN;
  pos.pawn_count[owner] += by * pawn;
  pos.piece_count[owner] += by * (1 - pawn);
}

// A pawn that becomes a piece on its target square, or (by -1) goes back.
inline void count_promotion(int piece, int square, Side s, int by) {
  const std::uint64_t bit = square_bit(square);
  pieces_of_code(s * PAWN) ^= bit;
  pieces_of_code(s * piece) ^= bit;
  pos.material[s] += by * (piece_value[piece] - PAWN_VALUE);
  pos.piece_count[s] += by;
  pos.pawn_count[s] -= by;
}

// make_move for the move's fields in m. A move of one piece alone, neither
// castling nor en passant nor a promotion, comes with those fields as zeros
// written here, which leaves out their branches from its copy of the body.
[[gnu::always_inline]] inline void play(const Move& move, const Move& m) {
  const Side s = pos.side_to_move;
  const int p = pos.board[m.from];

  ++pos.search_ply;
  UndoRecord& record = pos.undo_stack[pos.game_ply];
  std::memcpy(&record.key_low, &pos.position_key, sizeof pos.position_key);
  std::memcpy(&record.from, &move.from, MOVE_FIELDS_BYTES);
  record.halfmove_clock = pos.halfmove_clock;
  record.previous_ep_square = pos.ep_square;
  record.mover = s;
  ++pos.game_ply;
  pos.position_key = key_after_move(m, s, p);
  pos.ep_square = ep_square_after(m, s, p);

  ++pos.square_move_count[m.from];
  ++pos.square_move_count[m.to];
  pos.halfmove_clock = (p == PAWN || p == -PAWN || m.captured != 0) ? 0 : pos.halfmove_clock + 1;

  if (m.captured != 0) {
    const int victim = victim_square(m);
    count_taken_piece(-s * m.captured, victim, -s, -1);
    pos.board[victim] = EMPTY;
  }
  shift_piece(p, m.from, m.to, s);
  if (m.promotion > 0) {
    pos.board[m.to] = s * m.promotion;
    count_promotion(m.promotion, m.to, s, 1);
  } else if (m.castle != NO_CASTLE) {
    const RookPath rook = castling_rook(m);
    shift_piece(s * ROOK, rook.from, rook.to, s);
    pos.has_castled[s] = 1;
  }
  if (p == s * KING) pos.king_square[s] = m.to;

  pos.side_to_move = -s;
  assert(piece_bits_match_board());
}

[[gnu::noinline]] void play_special(const Move& move) { play(move, fields_of(move)); }

// unmake_move for the record's fields in m, as play takes them.
[[gnu::always_inline]] inline void take_back(const UndoRecord& r, const Move& m) {
  // The mover comes from the record: the move may have been handed over since.
  const Side s = r.mover;

  pos.ep_square = r.previous_ep_square;
  std::memcpy(&pos.position_key, &r.key_low, sizeof pos.position_key);
  pos.halfmove_clock = r.halfmove_clock;
  pos.side_to_move = s;

  if (m.promotion > 0) {
    count_promotion(m.promotion, m.to, s, -1);
    pos.board[m.to] = s * PAWN;
  } else if (m.castle != NO_CASTLE) {
    const RookPath rook = castling_rook(m);
    shift_piece(s * ROOK, rook.to, rook.from, s);
    pos.has_castled[s] = 0;
  }
  const int p = pos.board[m.to];
  shift_piece(p, m.to, m.from, s);
  if (m.captured != 0) {
    const int victim = victim_square(m);
    pos.board[victim] = -s * m.captured;
    count_taken_piece(-s * m.captured, victim, -s, 1);
  }
  if (p == s * KING) pos.king_square[s] = m.from;

  --pos.square_move_count[m.from];
  --pos.square_move_count[m.to];
  assert(piece_bits_match_board());
}

[[gnu::noinline]] void take_back_special(const UndoRecord& r) { take_back(r, fields_of(r)); }

// Castling, en passant and promotions move or change a second piece.
inline bool special(const auto& m) { return (m.promotion | m.castle | m.ep_victim) != 0; }

[[gnu::noinline]] std::uint64_t special_key_after(const Move& m) {
  return key_after_move(m, pos.side_to_move, pos.board[m.from]);
}

}  // namespace

// Read from the move where it lies, each field as it is needed; a move of one
// piece alone, as in make_move, by a copy without the branches of the others.
std::uint64_t key_after(const Move& m) {
  if (special(m)) return special_key_after(m);
  return key_after_move(Move{m.from, m.to, m.captured, 0, NO_CASTLE, 0, 0}, pos.side_to_move,
                        pos.board[m.from]);
}

void make_move(int index) {
  const Move& move = pos.move_stack[index];
  if (special(move)) return play_special(move);
  // Captures and quiet moves take copies of their own too, so that whether the
  // move takes is asked once instead of at each of its three uses.
  if (move.captured != 0)
    play(move, {move.from, move.to, move.captured, 0, NO_CASTLE, 0, 0});
  else
    play(move, {move.from, move.to, 0, 0, NO_CASTLE, 0, 0});
}

void unmake_move() {
  --pos.search_ply;
  --pos.game_ply;
  const UndoRecord& r = pos.undo_stack[pos.game_ply];
  if (special(r)) return take_back_special(r);
  take_back(r, {r.from, r.to, r.captured, 0, NO_CASTLE, 0, 0});
}
