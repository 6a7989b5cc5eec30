// The invariants of the position, checked from scratch against the counters.
#include "board/validate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/position.h"

namespace {

inline bool playable(int square) {
  return square >= A1 && square <= H8 && square % 10 >= 1 && square % 10 <= 8;
}

inline bool back_rank(int square) { return square <= H1 || square >= A8; }

const char* board_fault() {
  for (int square = 0; square < 120; ++square) {
    int code = pos.board[square];
    if (!playable(square)) {
      if (code != OFF_BOARD) return "border cell overwritten";
    } else if (code < -KING || code > KING) {
      return "unknown piece code";
    }
  }
  return nullptr;
}

struct SideCount {
  int kings = 0;
  int king_at = 0;
  int material = 0;
  int pawns = 0;
  int pieces = 0;
};

const char* count_fault() {
  PerSide<SideCount> counts;
  for (int square = A1; square <= H8; ++square) {
    int code = pos.board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    SideCount& c = counts[side_of_code(code)];
    int type = std::abs(code);
    if (type == KING) {
      ++c.kings;
      c.king_at = square;
      continue;
    }
    if (type == PAWN && back_rank(square)) return "pawn on a back rank";
    c.material += piece_value[type];
    ++(type == PAWN ? c.pawns : c.pieces);
  }
  for (Side s : BOTH_SIDES) {
    const SideCount& c = counts[s];
    if (c.kings != 1) return "not one king a side";
    if (c.king_at != pos.king_square[s]) return "king square disagrees with the board";
    if (c.material != pos.material[s]) return "material disagrees with the board";
    if (c.pawns != pos.pawn_count[s]) return "pawn count disagrees with the board";
    if (c.pieces != pos.piece_count[s]) return "piece count disagrees with the board";
    if (c.pawns > MAX_PAWNS) return "more pawns than a side can have";
    if (c.pawns + c.pieces + 1 > MAX_PIECES) return "more men than a side can have";
  }
  return nullptr;
}

const char* state_fault() {
  if (pos.side_to_move != WHITE && pos.side_to_move != BLACK) return "no side to move";
  if (pos.ep_square != 0 &&
      (!playable(pos.ep_square) || (pos.ep_square / 10 != 4 && pos.ep_square / 10 != 7)))
    return "en-passant square off the third and sixth ranks";
  if (const char* fault = board_fault()) return fault;
  if (const char* fault = count_fault()) return fault;
  if (!piece_bits_match_board()) return "men masks disagree with the board";
  std::uint64_t kept = pos.position_key;
  compute_key();
  bool same = pos.position_key == kept;
  pos.position_key = kept;
  return same ? nullptr : "key differs from the key computed from scratch";
}

// Everything that taking back moves changes, to put the position back after
// the history has been walked.
struct Saved {
  int cells[120];
  Side side;
  PerSide<int> kings, material_of, pawns, pieces;
  PerSide<std::uint64_t> piece_bits;
  std::uint64_t piece_bits_by_code[2 * KING + 1];
  PerSide<unsigned char> castled;
  int move_counts[120];
  int ep, halfmoves, game_plies, search_plies;
  std::uint64_t key;
};

void save(Saved& s) {
  std::memcpy(s.cells, pos.board, sizeof pos.board);
  std::memcpy(s.move_counts, pos.square_move_count, sizeof pos.square_move_count);
  s.kings = pos.king_square;
  s.material_of = pos.material;
  s.pawns = pos.pawn_count;
  s.pieces = pos.piece_count;
  s.castled = pos.has_castled;
  s.piece_bits = pos.pieces_of;
  std::memcpy(s.piece_bits_by_code, pos.pieces_by_code, sizeof pos.pieces_by_code);
  s.side = pos.side_to_move;
  s.ep = pos.ep_square;
  s.halfmoves = pos.halfmove_clock;
  s.game_plies = pos.game_ply;
  s.search_plies = pos.search_ply;
  s.key = pos.position_key;
}

void restore(const Saved& s) {
  std::memcpy(pos.board, s.cells, sizeof pos.board);
  std::memcpy(pos.square_move_count, s.move_counts, sizeof pos.square_move_count);
  pos.king_square = s.kings;
  pos.material = s.material_of;
  pos.pawn_count = s.pawns;
  pos.piece_count = s.pieces;
  pos.has_castled = s.castled;
  pos.pieces_of = s.piece_bits;
  std::memcpy(pos.pieces_by_code, s.piece_bits_by_code, sizeof pos.pieces_by_code);
  pos.side_to_move = s.side;
  pos.ep_square = s.ep;
  pos.halfmove_clock = s.halfmoves;
  pos.game_ply = s.game_plies;
  pos.search_ply = s.search_plies;
  pos.position_key = s.key;
}

// The piece that made the last move still stands on its target square and
// belongs to the mover that its record names.
const char* last_move_fault() {
  const UndoRecord& r = pos.undo_stack[pos.game_ply - 1];
  if (!playable(r.from) || !playable(r.to)) return "move record off the board";
  int code = pos.board[r.to];
  if (code == EMPTY || side_of_code(code) != r.mover)
    return "last move's piece is not the mover's";
  return nullptr;
}

const char* history_fault() {
  if (pos.game_ply < 0 || pos.game_ply > MAX_GAME_PLY + MAX_PLY) return "game ply out of range";
  Saved saved;
  save(saved);
  const char* fault = nullptr;
  while (fault == nullptr && pos.game_ply > 0) {
    fault = last_move_fault();
    if (fault == nullptr) {
      unmake_move();
      fault = state_fault();
    }
  }
  restore(saved);
  return fault;
}

}  // namespace

const char* position_fault() {
  if (const char* fault = state_fault()) return fault;
  return history_fault();
}
