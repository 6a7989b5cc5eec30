// The PGN record: the game is taken back to its first position and played
// forward again, each move written in SAN before it is made.
#include "ui/pgn.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "board/algebraic.h"
#include "board/attacks.h"
#include "board/fen_text.h"
#include "board/make_move.h"
#include "board/position.h"
#include "ui/session.h"

namespace {

constexpr const char* START_RECORD = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Export-format lines stay within 79 characters.
constexpr std::size_t LINE_LIMIT = 79;

// By ply of the game: was that move the engine's?
bool engine_moved[MAX_GAME_PLY];

// The ply where the record starts: after the last hand-over, which shows as a
// side that moves twice in a row, or that is to move again after its own move.
int record_start() {
  for (int ply = pos.game_ply; ply > 0; --ply) {
    Side to_move = ply == pos.game_ply ? pos.side_to_move : pos.undo_stack[ply].mover;
    if (to_move == pos.undo_stack[ply - 1].mover) return ply;
  }
  return 0;
}

// Plays a game's move again, as the generator writes it.
void replay(const UndoRecord& r) {
  generate_moves();
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    const Move& m = pos.move_stack[i];
    if (m.from == r.from && m.to == r.to && m.promotion == r.promotion) {
      make_move(i);
      pos.search_ply = 0;
      return;
    }
  }
}

// The record's moves from ply first on, each with its number where it has
// one ("1. e4", "e5"); the game is taken back and played forward again, so
// that each move is written in the position it was played in. first_position
// gets the FEN record of the record's start.
std::vector<std::string> movetext(int first, char* first_position) {
  const int plies = pos.game_ply;
  const int ply_before = pos.search_ply;
  const Side side_now = pos.side_to_move;
  // Trying moves to write them overwrites the stack above the game's ply.
  const std::vector<UndoRecord> game(pos.undo_stack, pos.undo_stack + plies);
  for (int ply = 0; ply < plies; ++ply) unmake_move();
  pos.search_ply = 0;

  std::vector<std::string> words;
  int number = 1;
  for (int ply = 0;; ++ply) {
    // A hand-over is made again where it was made.
    give_move_to(ply < plies ? game[ply].mover : side_now);
    if (ply == first) fen_text(first_position);
    if (ply == plies) break;
    if (ply >= first) {
      char san[SAN_TEXT_SIZE];
      const UndoRecord& r = game[ply];
      Move m{r.from, r.to, r.captured, r.promotion, r.castle, r.ep_victim, 0};
      std::string word;
      if (pos.side_to_move == WHITE || ply == first)
        word = std::to_string(number) + (pos.side_to_move == WHITE ? ". " : "... ");
      words.push_back(word + san_text(m, san));
      if (pos.side_to_move == BLACK) ++number;
    }
    replay(game[ply]);
  }
  pos.search_ply = ply_before;
  return words;
}

// "1-0", "0-1" or "1/2-1/2" when the side to move has no legal move, else "*".
const char* result_text() {
  if (!legal_moves().empty()) return "*";
  if (!square_attacked(pos.king_square[pos.side_to_move], -pos.side_to_move)) return "1/2-1/2";
  return pos.side_to_move == WHITE ? "0-1" : "1-0";
}

// The engine's name for a side that it moved for in the record, else "?".
std::string player(Side side, int first) {
  for (int ply = first; ply < pos.game_ply; ++ply)
    if (pos.undo_stack[ply].mover == side && engine_moved[ply])
      return std::string("Tolvanda ") + VERSION_TEXT;
  return "?";
}

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char date[16] = "????.??.??";
  if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y.%m.%d", &local);
  return date;
}

void print_tag(const char* name, const std::string& value) {
  std::printf("[%s \"%s\"]\n", name, value.c_str());
}

// The movetext's words in lines of at most LINE_LIMIT characters, a move
// number on the line of its move.
void print_wrapped(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty() && line.size() + 1 + word.size() > LINE_LIMIT) {
      std::printf("%s\n", line.c_str());
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  std::printf("%s\n\n", line.c_str());
}

}  // namespace

void note_last_move(MoveAuthor author) {
  if (pos.game_ply > 0) engine_moved[pos.game_ply - 1] = author == MoveAuthor::ENGINE;
}

void print_pgn() {
  const int first = record_start();
  char first_position[FEN_TEXT_SIZE];
  std::vector<std::string> words = movetext(first, first_position);
  const char* result = result_text();
  print_tag("Event", "?");
  print_tag("Site", "?");
  print_tag("Date", today());
  print_tag("Round", "?");
  print_tag("White", player(WHITE, first));
  print_tag("Black", player(BLACK, first));
  print_tag("Result", result);
  if (std::string(first_position) != START_RECORD) {
    print_tag("SetUp", "1");
    print_tag("FEN", first_position);
  }
  std::printf("\n");
  words.push_back(result);
  print_wrapped(words);
}
