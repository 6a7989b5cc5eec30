// Attack tests that look outward from the square in question, reading each
// line from the pieces' bits.
#include "board/attacks.h"

#include <array>
#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/position.h"

namespace {

// Squares further apart than this share no line: seven of the longest step.
constexpr int MAX_LINE_DELTA = 7 * 11;

// The ray slot of the line from a square towards another square delta away
// along a rank, file or diagonal; NO_RAY when there is none. A ray that runs
// off the board before it gets there holds no piece it could meet.
constexpr std::array<std::uint8_t, 2 * MAX_LINE_DELTA + 1> make_line_rays() {
  std::array<std::uint8_t, 2 * MAX_LINE_DELTA + 1> rays{};
  for (auto& ray : rays) ray = NO_RAY;
  for (int ray = 0; ray < NO_RAY; ++ray)
    for (int k = 1; k <= 7; ++k)
      rays[MAX_LINE_DELTA + k * RAY_STEPS[ray]] = static_cast<std::uint8_t>(ray);
  return rays;
}

constexpr std::array<std::uint8_t, 2 * MAX_LINE_DELTA + 1> line_rays = make_line_rays();

inline int line_ray(int from, int to) { return line_rays[MAX_LINE_DELTA + to - from]; }

// The slider of each ray slot (rook and bishop lines alternate); none for NO_RAY.
constexpr int RAY_SLIDER[9] = {ROOK, BISHOP, ROOK, BISHOP, ROOK, BISHOP, ROOK, BISHOP, EMPTY};

// For each difference king - square (offset by MAX_LINE_DELTA), the piece codes
// (as bits 1 << (code + 6)) that could give check from that square, blockers
// aside: pawns and knights by their steps, sliders along their lines.
constexpr std::array<std::uint16_t, 2 * MAX_LINE_DELTA + 1> make_checking_codes() {
  std::array<std::uint16_t, 2 * MAX_LINE_DELTA + 1> codes{};
  auto mark = [&codes](int delta, int code) { codes[MAX_LINE_DELTA + delta] |= 1 << (code + 6); };
  for (Side s : BOTH_SIDES) {
    mark(9 * s, s * PAWN);
    mark(11 * s, s * PAWN);
    for (int step : KNIGHT_STEPS) mark(step, s * KNIGHT);
    for (int ray = 0; ray < NO_RAY; ++ray)
      for (int k = 1; k <= 7; ++k) {
        mark(k * RAY_STEPS[ray], s * RAY_SLIDER[ray]);
        mark(k * RAY_STEPS[ray], s * QUEEN);
      }
  }
  return codes;
}

constexpr std::array<std::uint16_t, 2 * MAX_LINE_DELTA + 1> checking_codes = make_checking_codes();

// One of the sliders is the first of the pieces on the ray, given as its line of
// squares. A line with none of them on it is not looked at further (NO_RAY's
// lines are empty); the sliders are among the pieces, so a line that holds one
// has a first piece.
inline bool ray_attack(std::uint64_t line, int ray, std::uint64_t sliders, std::uint64_t pieces) {
  if ((line & sliders) == 0) return false;
  const std::uint64_t on_ray = line & pieces;
  const int first = nearest_bit_on_ray(ray, on_ray);
  return ((sliders >> first) & 1) != 0;
}

// Side s's pieces that move along the ray's lines: its sliders of that type and
// its queens. NO_RAY's slider is EMPTY, whose slot is clear.
inline std::uint64_t line_sliders(Side s, int ray) {
  return pieces_of_type(s, RAY_SLIDER[ray]) | pieces_of_type(s, QUEEN);
}

inline std::uint64_t occupancy() { return pos.pieces_of[WHITE] | pos.pieces_of[BLACK]; }

// Is the square attacked by side s, whose pieces are theirs, with every piece in
// pieces (theirs among them): each type of attacker is read from its own pieces' bits, kept to
// theirs, so a piece taken on the square tested can be left out of theirs alone. Each line is
// looked at only when a slider of the side that moves along it stands on it; the board itself is
// not read.
[[gnu::always_inline]] inline bool attacked_among(int square, Side s, std::uint64_t theirs,
                                                  std::uint64_t pieces) {
  const std::uint64_t queens = pieces_of_type(s, QUEEN);
  const std::uint64_t diagonal_sliders = (pieces_of_type(s, BISHOP) | queens) & theirs;
  const std::uint64_t straight_sliders = (pieces_of_type(s, ROOK) | queens) & theirs;
  // The square's rays are read from its one row.
  const std::uint64_t* rays = rays_from(square);
  auto diagonal_on = [&](auto ray) [[gnu::always_inline]] {
    return ray_attack(rays[ray], ray, diagonal_sliders, pieces);
  };
  auto straight_on = [&](auto ray) [[gnu::always_inline]] {
    return ray_attack(rays[ray], ray, straight_sliders, pieces);
  };
  if ((diagonal_lines[square] & diagonal_sliders) != 0 && any_step<CAPTURE_BISHOP_RAYS>(diagonal_on))
    return true;
  if ((straight_lines[square] & straight_sliders) != 0 && any_step<CAPTURE_ROOK_RAYS>(straight_on))
    return true;
  if ((knight_jumps[square] & pieces_of_type(s, KNIGHT) & theirs) != 0) return true;
  // A pawn of s attacks the square from where a pawn of the other side would take.
  if ((pawn_takes[-s][square] & pieces_of_type(s, PAWN) & theirs) != 0) return true;
  return square_distance[pos.king_square[s]][square] == 1;
}

}  // namespace

int square_attacked(int square, Side s) {
  return attacked_among(square, s, pos.pieces_of[s], occupancy());
}

// The same scan from the king of the side that has just moved.
int king_safe_after_move() {
  return !square_attacked(pos.king_square[-pos.side_to_move], pos.side_to_move);
}

namespace {

// Every piece where a move of one piece from -> to leaves them, as the line tests
// read it. Each test works it out only once a piece that matters stands on its
// line, which most moves never get to.
inline std::uint64_t occupancy_after(int from, int to) {
  return (occupancy() & ~square_bit(from)) | square_bit(to);
}

// The first piece along the ray from the king, read with the move's pieces placed,
// is a slider of side s on that ray. A ray with none of theirs, side s's pieces
// with the square to aside, is passed over. Any first piece but the one on to
// stands where the board still holds it; the piece on to is the mover's, which
// shuts a line to its own king and whose check on the other king is the direct
// one, read apart.
bool slider_first_after(int king, int ray, int to, Side s, std::uint64_t theirs,
                        std::uint64_t pieces) {
  if ((ray_bits[ray][king] & theirs) == 0) return false;
  int first = first_piece_on_ray(king, ray, pieces);
  if (first == to) return false;
  int code = pos.board[first];
  return code == s * RAY_SLIDER[ray] || code == s * QUEEN;
}

// A piece other than the king leaves its own king open only to a slider on the
// line from the king through the square left; the line is read with the piece on
// its target square, while the board itself stays as it is. A piece taken there
// may stay in the other side's mask, as the square to is read apart.
// Whether the square left lies on a line from side s's own king with a piece of
// the other side on it: only then can the move open that line.
inline bool leaves_exposed_line(const Move& m, Side s) {
  int king = pos.king_square[s];
  return (ray_bits[line_ray(king, m.from)][king] & pos.pieces_of[-s]) != 0;
}

bool opens_own_king(const Move& m, Side s) {
  const int from = m.from, to = m.to;
  if (!leaves_exposed_line(m, s)) return false;
  int king = pos.king_square[s];
  return slider_first_after(king, line_ray(king, from), to, -s, pos.pieces_of[-s],
                            occupancy_after(from, to));
}

}  // namespace

int piece_move_keeps_king_safe(const Move& m) {
  Side s = pos.side_to_move;
  return !opens_own_king(m, s);
}

std::uint64_t exposed_king_lines(Side s) {
  const int king = pos.king_square[s];
  const std::uint64_t theirs = pos.pieces_of[-s];
  std::uint64_t lines = 0;
  for_each_step<RAY_SLOTS>([&](auto ray) [[gnu::always_inline]] {
    std::uint64_t line = ray_bits[ray][king];
    if ((line & theirs) != 0) lines |= line;
  });
  return lines;
}

// A king that was not in check and stayed put can only be reached through the
// square its side just left; en passant empties a second square.
int king_safe_after(const Move& m, int in_check_before) {
  int king = pos.king_square[-pos.side_to_move];
  if (in_check_before || king == m.to || m.ep_victim > 0) return king_safe_after_move();
  const int ray = line_ray(king, m.from);
  return !ray_attack(ray_bits[ray][king], ray, line_sliders(pos.side_to_move, ray), occupancy());
}

namespace {

// The rook's squares of a castling move, before and after.
struct RookPath {
  int from;
  int to;
};
inline RookPath castling_rook(const Move& m) {
  return m.castle == KING_SIDE ? RookPath{m.to + 1, m.to - 1} : RookPath{m.to - 2, m.to + 1};
}

// The pieces' bits, by side and by code, of the pieces that castling or en passant
// moves, the piece of this code moving from -> to: toggled, the same change puts
// them where the move leaves them and back.
void toggle_second_piece_bits(const Move& m, Side s, int code) {
  const std::uint64_t path = square_bit(m.from) | square_bit(m.to);
  pos.pieces_of[s] ^= path;
  pieces_of_code(code) ^= path;
  if (m.ep_victim > 0) {
    const std::uint64_t victim = square_bit(m.ep_victim);
    pos.pieces_of[-s] ^= victim;
    pieces_of_code(-s * PAWN) ^= victim;
  } else {
    const RookPath rook = castling_rook(m);
    const std::uint64_t rook_path = square_bit(rook.from) | square_bit(rook.to);
    pos.pieces_of[s] ^= rook_path;
    pieces_of_code(s * ROOK) ^= rook_path;
  }
}

// Castling and en passant move a second piece: their pieces are put where the move
// leaves them, on the board, in the pieces' bits and in the king's square (all
// the attack tests read), and put back. Neither lands on a piece.
void place_second_piece_move(const Move& m, Side s) {
  const int code = pos.board[m.from];
  toggle_second_piece_bits(m, s, code);
  pos.board[m.to] = code;
  pos.board[m.from] = EMPTY;
  if (m.ep_victim > 0) {
    pos.board[m.ep_victim] = EMPTY;
  } else {
    const RookPath rook = castling_rook(m);
    pos.board[rook.from] = EMPTY, pos.board[rook.to] = s * ROOK;
  }
  if (code == s * KING) pos.king_square[s] = m.to;
}

void take_back_second_piece_move(const Move& m, Side s) {
  const int code = pos.board[m.to];
  toggle_second_piece_bits(m, s, code);
  if (code == s * KING) pos.king_square[s] = m.from;
  if (m.ep_victim > 0) {
    pos.board[m.ep_victim] = -s * PAWN;
  } else {
    const RookPath rook = castling_rook(m);
    pos.board[rook.from] = s * ROOK, pos.board[rook.to] = EMPTY;
  }
  pos.board[m.from] = code;
  pos.board[m.to] = EMPTY;
}

// The verdict of castling or en passant, from whole-board tests with the
// move's pieces placed.
MoveVerdict judge_second_piece_move(const Move& m, Side s) {
  place_second_piece_move(m, s);
  MoveVerdict verdict{!square_attacked(pos.king_square[s], -s), false};
  if (verdict.safe) verdict.gives_check = square_attacked(pos.king_square[-s], s);
  take_back_second_piece_move(m, s);
  return verdict;
}

// The verdict of a move that leaves the mover's king safe: the piece of this
// code, now on to, checks the other king, or the square left opens a line to
// it on which a slider of the mover's now stands first.
MoveVerdict safe_move_verdict(const Move& m, int code, Side s) {
  const int from = m.from, to = m.to;
  int king = pos.king_square[-s];
  if ((checking_codes[MAX_LINE_DELTA + king - to] & (1 << (code + 6))) != 0 &&
      (code == s * PAWN || code == s * KNIGHT ||
       first_piece_on_ray(king, line_ray(king, to), occupancy_after(from, to)) == to))
    return {true, true};
  int ray = line_ray(king, from);
  std::uint64_t ours = pos.pieces_of[s] & ~square_bit(from);
  if ((ray_bits[ray][king] & ours) == 0) return {true, false};
  return {true, slider_first_after(king, ray, to, s, ours, occupancy_after(from, to))};
}

// A king goes where no piece of the other side reaches once it has left its
// square; the board is read only where the masks say a piece stands, which the
// king's squares never are. A king never checks by itself.
MoveVerdict judge_king_move(const Move& m, Side s) {
  std::uint64_t pieces = occupancy_after(m.from, m.to);
  if (attacked_among(m.to, -s, pos.pieces_of[-s], pieces)) return {false, false};
  int king = pos.king_square[-s];
  std::uint64_t ours = pos.pieces_of[s] & ~square_bit(m.from);
  return {true, slider_first_after(king, line_ray(king, m.from), m.to, s, ours, pieces)};
}

// The code the piece moved shows on its target square.
int code_after(const Move& m, Side s) {
  return m.promotion > 0 ? s * m.promotion : pos.board[m.from];
}

// A piece other than the king, of a side in check, moving alone, told where a
// piece answers that check: it must move to one of those squares without opening
// a line from its king. Only a line through the square it leaves can open, and
// that is not the check's own line: a piece between the checker and the king
// would have blocked the check.
MoveVerdict judge_check_answer(const Move& m, Side s, std::uint64_t answers) {
  if ((answers & square_bit(m.to)) == 0 || opens_own_king(m, s)) return {false, false};
  return safe_move_verdict(m, code_after(m, s), s);
}

}  // namespace

std::uint64_t check_answer_squares(Side s) {
  const int king = pos.king_square[s];
  std::uint64_t answers = (knight_jumps[king] & pieces_of_type(-s, KNIGHT)) |
                          (pawn_takes[s][king] & pieces_of_type(-s, PAWN));
  // Two pieces checking at once: no piece's move answers both.
  int checkers = answers == 0 ? 0 : (answers & (answers - 1)) == 0 ? 1 : 2;
  const std::uint64_t pieces = occupancy();
  const std::uint64_t* rays = rays_from(king);
  const std::uint64_t queens = pieces_of_type(-s, QUEEN);
  const std::uint64_t diagonal_sliders = pieces_of_type(-s, BISHOP) | queens;
  const std::uint64_t straight_sliders = pieces_of_type(-s, ROOK) | queens;
  // A ray's squares up to a checker standing first on it.
  auto checker_on = [&](auto ray, std::uint64_t sliders) [[gnu::always_inline]] {
    const std::uint64_t line = rays[ray];
    if (!ray_attack(line, ray, sliders, pieces)) return;
    answers |= line_up_to_nearest(ray, line, line & pieces);
    ++checkers;
  };
  if ((diagonal_lines[king] & diagonal_sliders) != 0)
    for_each_step<CAPTURE_BISHOP_RAYS>([&](auto ray) [[gnu::always_inline]] {
      checker_on(ray, diagonal_sliders);
    });
  if ((straight_lines[king] & straight_sliders) != 0)
    for_each_step<CAPTURE_ROOK_RAYS>([&](auto ray) [[gnu::always_inline]] {
      checker_on(ray, straight_sliders);
    });
  return checkers > 1 ? 0 : answers;
}

// Castling and en passant take the whole-board tests, a king move asks where
// the other side reaches, a piece of a side in check must answer the check.
// Any other piece may only leave a line from its king with a piece of the
// other side on it when that piece does not then attack the king.
MoveVerdict judge_move(const Move& m, int in_check) {
  Side s = pos.side_to_move;
  if ((m.castle | m.ep_victim) != 0) return judge_second_piece_move(m, s);
  if (m.from == pos.king_square[s]) return judge_king_move(m, s);
  if (in_check) return judge_check_answer(m, s, check_answer_squares(s));
  if (leaves_exposed_line(m, s) && opens_own_king(m, s)) return {false, false};
  return safe_move_verdict(m, code_after(m, s), s);
}

// The same with the squares that answer the check already known.
MoveVerdict judge_move(const Move& m, int in_check, std::uint64_t check_answers) {
  if (!in_check) return judge_move(m, 0);
  const Side s = pos.side_to_move;
  if ((m.castle | m.ep_victim) != 0) return judge_second_piece_move(m, s);
  if (m.from == pos.king_square[s]) return judge_king_move(m, s);
  return judge_check_answer(m, s, check_answers);
}
