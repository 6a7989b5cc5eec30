// Replacing the position: a FEN record, or edit mode's one-word placements.
#include "ui/setup.h"

#include <cctype>
#include <cstdio>

#include "board/fen.h"
#include "ui/line_reader.h"
#include "ui/session.h"

namespace {

constexpr int WORD_SIZE = 80;

// A refused set-up gives the start position, but keeps the search limits and
// who plays: the interface still believes in force mode, two-player mode and
// the engine's side, and must not see the engine start moving.
void start_position_keeping_limits() {
  int depth = max_depth, time_ms = move_time_ms, to_go = moves_to_go, limit_ms = move_limit_ms;
  int side = engine_side, forced = force_mode;
  start_new_game();
  max_depth = depth;
  move_time_ms = time_ms;
  moves_to_go = to_go;
  move_limit_ms = limit_ms;
  engine_side = side;
  force_mode = forced;
}

// The next blank-delimited word; a word longer than the buffer is skipped
// whole. False at the end of input.
bool read_word(char* word) {
  for (;;) {
    std::fflush(stdout);
    int c = read_char();
    while (c != EOF && std::isspace(c)) c = read_char();
    if (c == EOF) return false;
    int length = 0;
    bool too_long = false;
    for (; c != EOF && !std::isspace(c); c = read_char()) {
      if (length < WORD_SIZE - 1)
        word[length++] = static_cast<char>(c);
      else
        too_long = true;
    }
    word[length] = 0;
    if (!too_long) return true;
    if (c == EOF) return false;
  }
}

void place_from_word(const char* word, int colour) {
  if (word[1] == 0) return;
  char file = static_cast<char>(std::tolower(static_cast<unsigned char>(word[1])));
  char rank = word[2];
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return;
  int type = piece_code(word[0]);
  if (type == 0) return;
  pos.board[(file - 'a' + 1) + 10 * (rank - '1' + 2)] = colour * type;
}

}  // namespace

const char* set_up_from_fen(const char* fen) {
  const char* refusal = read_fen(fen);
  if (refusal != nullptr) start_position_keeping_limits();
  new_game_marker = 0;
  return refusal;
}

int try_setup_position(const char* fen) { return set_up_from_fen(fen) == nullptr ? 1 : 0; }

void setup_position(const char* fen) {
  if (try_setup_position(fen)) return;
  std::printf("tellusererror Illegal position\n");
  std::fflush(stdout);
}

void edit_position() {
  // An xboard interface that sets up a position for Black to move plays a
  // move first and then edits: the side to move stays. The console's edit
  // gives White the move.
  Side mover = xboard_mode ? pos.side_to_move : WHITE;
  Side colour = WHITE;
  char word[WORD_SIZE];
  while (read_word(word)) {
    if (word[0] == '#') clear_board();
    if (word[0] == 'c' || word[0] == 'C') colour = -colour;
    place_from_word(word, colour);
    if (word[0] == '.') break;
  }
  pos.has_castled[WHITE] = pos.has_castled[BLACK] = 1;
  pos.side_to_move = mover;
  if (recount_placed_position() != nullptr) {
    std::printf("ERROR, POSICION ILEGAL \n");
    start_position_keeping_limits();
  }
  settle_edited_position();
}
