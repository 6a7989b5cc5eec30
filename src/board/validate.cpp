// The invariants of the position, checked from scratch against the counters.
#include "board/validate.h"

#include <cstdint>
#include <cstdlib>

#include "board/make_move.h"
#include "board/position.h"

namespace {

// The column test is needed beside the range: cell 30 lies between a1 and h8 but is border, its
// last digit being 0.
inline bool playable(int square) {
  return square >= A1 && square <= H8 && square % 10 >= 1 && square % 10 <= 8;
}

inline bool back_rank(int square) { return square <= H1 || square >= A8; }

// Runs before the other board checks because they use the codes as indices: a stray 7 would read
// past the end of piece_value.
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

// Recounts both sides from the board alone and then compares. Kings are left out of material and
// pieces, as in the kept counters, so the limit on men adds one for the king.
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
    // king_at holds the last king found, so it means something only once the count is known to be
    // one.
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

// Cheap range checks come first because later steps rely on them: compute_key indexes its tables
// by piece code and en-passant square.
const char* state_fault() {
  if (pos.side_to_move != WHITE && pos.side_to_move != BLACK) return "no side to move";
  // Rank 1 is mailbox row 2, so rows 4 and 7 are the third and sixth ranks.
  if (pos.ep_square != 0 &&
      (!playable(pos.ep_square) || (pos.ep_square / 10 != 4 && pos.ep_square / 10 != 7)))
    return "en-passant square off the third and sixth ranks";
  if (const char* fault = board_fault()) return fault;
  if (const char* fault = count_fault()) return fault;
  if (!piece_bits_match_board()) return "men masks disagree with the board";
  std::uint64_t kept = pos.position_key;
  // compute_key writes its result into the position, so the kept key is set aside and put back
  // whether or not they agree.
  compute_key();
  bool same = pos.position_key == kept;
  pos.position_key = kept;
  return same ? nullptr : "key differs from the key computed from scratch";
}

// The piece that made the last move still stands on its target square and
// belongs to the mover that its record names.
const char* last_move_fault() {
  // Needs game_ply above 0. The squares are checked before r.to is used to index the board.
  const UndoRecord& r = pos.undo_stack[pos.game_ply - 1];
  if (!playable(r.from) || !playable(r.to)) return "move record off the board";
  int code = pos.board[r.to];
  if (code == EMPTY || side_of_code(code) != r.mover)
    return "last move's piece is not the mover's";
  return nullptr;
}

const char* history_fault() {
  // The bound keeps every index below UNDO_STACK_SIZE, which leaves 8 records to spare.
  if (pos.game_ply < 0 || pos.game_ply > MAX_GAME_PLY + MAX_PLY) return "game ply out of range";
  // Taking back moves writes the board state only, never the stacks.
  const BoardState saved = pos;
  const char* fault = nullptr;
  while (fault == nullptr && pos.game_ply > 0) {
    // The record is checked before unmake_move acts on it, and the position it uncovers is checked
    // in full before the next step back.
    fault = last_move_fault();
    if (fault == nullptr) {
      unmake_move();
      fault = state_fault();
    }
  }
  static_cast<BoardState&>(pos) = saved;
  return fault;
}

}  // namespace

// The current position must pass before any move is taken back from it.
const char* position_fault() {
  if (const char* fault = state_fault()) return fault;
  return history_fault();
}
