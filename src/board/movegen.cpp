// Pseudo-legal moves of the side to move, unscored.
#include "board/movegen.h"

#include "board/move_writer.h"

const int coarse_value[7] = {0, 100, 400, 400, 600, 1200, 5000};

namespace {

// Scores every move 0: for callers that only need the moves.
struct Unscored {
  static constexpr int zeros[H8 + 1] = {};
  static int quiet(int, int) { return 0; }
  static int capture(int, int) { return 0; }
  static int exchange(int, int) { return 0; }
  static const int* quiet_row(int, int) { return zeros; }
  static std::uint64_t remembered_origins() { return 0; }
  static std::uint64_t remembered_targets() { return 0; }
  static int en_passant() { return 0; }
  static int promotion(int, int) { return 0; }
};

}  // namespace

void generate_moves() { write_moves(Unscored{}); }
