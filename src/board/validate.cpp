// The invariants of the position, checked from scratch against the counters.
#include "board/validate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/position.h"

namespace {

// Squares count ten to a row with a border on both sides, so the range test alone is not enough:
// 30 lies between A1 and H8, yet 30 % 10 is 0 and marks it as border.
inline bool playable(int square) {
  return square >= A1 && square <= H8 && square % 10 >= 1 && square % 10 <= 8;
}

// Gives a right answer only for playable squares; count_fault has already skipped the border cells
// when it asks.
inline bool back_rank(int square) { return square <= H1 || square >= A8; }

// Has to pass before count_fault runs, because that function uses the magnitude of a code as an
// index into piece_value.
const char* board_fault() {
  for (int square = 0; square < 120; ++square) {
    int code = board[square];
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
    int code = board[square];
    if (code == EMPTY || code == OFF_BOARD) continue;
    SideCount& c = counts[side_of_code(code)];
    int kind = std::abs(code);
    if (kind == KING) {
      ++c.kings;
      c.king_at = square;
      // The king stays out of both material and pieces, which is why the limit on men below adds
      // 1.
      continue;
    }
    if (kind == PAWN && back_rank(square)) return "pawn on a back rank";
    c.material += piece_value[kind];
    ++(kind == PAWN ? c.pawns : c.pieces);
  }
  for (Side s : BOTH_SIDES) {
    const SideCount& c = counts[s];
    // Tested before the king's square, because king_at means something only with exactly one king:
    // with none it is still 0, with two it holds the later square.
    if (c.kings != 1) return "not one king a side";
    if (c.king_at != king_square[s]) return "king square disagrees with the board";
    if (c.material != material[s]) return "material disagrees with the board";
    if (c.pawns != pawn_count[s]) return "pawn count disagrees with the board";
    if (c.pieces != piece_count[s]) return "piece count disagrees with the board";
    if (c.pawns > MAX_PAWNS) return "more pawns than a side can have";
    if (c.pawns + c.pieces + 1 > MAX_MEN) return "more men than a side can have";
  }
  return nullptr;
}

const char* state_fault() {
  if (side_to_move != WHITE && side_to_move != BLACK) return "no side to move";
  // 0 stands for no en-passant square. The first rank is row 2, so 45 / 10 = 4 is the third rank
  // and row 7 is the sixth.
  if (ep_square != 0 && (!playable(ep_square) || (ep_square / 10 != 4 && ep_square / 10 != 7)))
    return "en-passant square off the third and sixth ranks";
  if (const char* fault = board_fault()) return fault;
  if (const char* fault = count_fault()) return fault;
  if (!men_match_board()) return "men masks disagree with the board";
  // compute_key leaves its result in position_key itself, so the running key is kept aside and put
  // back whether or not the two agree.
  std::uint64_t kept = position_key;
  compute_key();
  bool same = position_key == kept;
  position_key = kept;
  return same ? nullptr : "key differs from the key computed from scratch";
}

// Everything that taking back moves changes, to put the position back after
// the history has been walked.
struct Saved {
  int cells[120];
  Side side;
  PerSide<int> kings, material_of, pawns, pieces;
  PerSide<std::uint64_t> men;
  // One mask for each code from -KING to KING.
  std::uint64_t men_codes[2 * KING + 1];
  PerSide<unsigned char> castled;
  int move_counts[120];
  int ep, halfmoves, game_plies, search_plies;
  std::uint64_t key;
};

void save(Saved& s) {
  std::memcpy(s.cells, board, sizeof board);
  std::memcpy(s.move_counts, square_move_count, sizeof square_move_count);
  s.kings = king_square;
  s.material_of = material;
  s.pawns = pawn_count;
  s.pieces = piece_count;
  s.castled = has_castled;
  s.men = men_of;
  std::memcpy(s.men_codes, men_by_code, sizeof men_by_code);
  s.side = side_to_move;
  s.ep = ep_square;
  s.halfmoves = halfmove_clock;
  s.game_plies = game_ply;
  s.search_plies = search_ply;
  s.key = position_key;
}

void restore(const Saved& s) {
  std::memcpy(board, s.cells, sizeof board);
  std::memcpy(square_move_count, s.move_counts, sizeof square_move_count);
  king_square = s.kings;
  material = s.material_of;
  pawn_count = s.pawns;
  piece_count = s.pieces;
  has_castled = s.castled;
  men_of = s.men;
  std::memcpy(men_by_code, s.men_codes, sizeof men_by_code);
  side_to_move = s.side;
  ep_square = s.ep;
  halfmove_clock = s.halfmoves;
  game_ply = s.game_plies;
  search_ply = s.search_plies;
  position_key = s.key;
}

// The piece that made the last move still stands on its target square and
// belongs to the mover that its record names.
const char* last_move_fault() {
  // Needs a game_ply of at least 1, which the loop in history_fault ensures.
  const UndoRecord& r = undo_stack[game_ply - 1];
  if (!playable(r.from) || !playable(r.to)) return "move record off the board";
  int code = board[r.to];
  if (code == EMPTY || side_of_code(code) != r.mover)
    return "last move's piece is not the mover's";
  return nullptr;
}

const char* history_fault() {
  // The ply leads to an index into the undo stack, so its range is tested before the walk reads a
  // record.
  if (game_ply < 0 || game_ply > MAX_GAME_PLY + MAX_PLY) return "game ply out of range";
  Saved saved;
  save(saved);
  const char* fault = nullptr;
  // Each turn checks the newest record, takes that move back and runs the whole state check on the
  // earlier position. The record comes first so that unmake_move is not run on squares off the
  // board.
  while (fault == nullptr && game_ply > 0) {
    fault = last_move_fault();
    if (fault == nullptr) {
      unmake_move();
      fault = state_fault();
    }
  }
  // Reached after a fault as well, so the caller finds the position as it was even when the walk
  // stopped halfway.
  restore(saved);
  return fault;
}

}  // namespace

// The current position is checked first, so the walk back starts only from a state whose counters,
// masks and key agree with the board.
const char* position_fault() {
  if (const char* fault = state_fault()) return fault;
  return history_fault();
}
