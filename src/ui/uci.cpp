// The UCI loop: the interface sets a position and asks for a search; the
// engine answers with "info" lines and "bestmove" and keeps no game of its own
// beyond what the last "position" line set up.
#include "ui/uci.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position.h"
#include "ui/report.h"
#include "search/root.h"
#include "ui/input_poll.h"
#include "ui/line_reader.h"
#include "ui/notation.h"
#include "ui/number_field.h"
#include "ui/setup.h"
#include "ui/uci_options.h"

namespace {

// Longer words are cut; no word the protocol uses comes near it.
constexpr int WORD_SIZE = 128;
// A FEN record is far shorter; a longer one is refused.
constexpr int FEN_SIZE = 256;
constexpr const char* START_BASE = "startpos";

// A line read while a search ran, kept for the loop.
enum class Kept { NOTHING, LINE, TOO_LONG, END_OF_INPUT };
Kept kept = Kept::NOTHING;
char kept_line[UCI_LINE_SIZE];

// The game the "position" lines have set up: where it started (START_BASE or a
// FEN record; empty when unknown) and the moves played since, so that a line
// which repeats them only plays what is new and the tables stay useful.
char game_base[FEN_SIZE];
char game_moves[MAX_GAME_PLY][COORDINATE_TEXT_SIZE];
int game_move_count;

}  // namespace

namespace {

void answer_uci() {
  std::printf("id name Tolvanda %s\n", VERSION_TEXT);
  std::printf("id author The Tolvanda developers\n");
  print_uci_options();
  std::printf("uciok\n");
  std::fflush(stdout);
}

void answer_isready() {
  std::printf("readyok\n");
  std::fflush(stdout);
}

// Reads the next line while a search runs or waits: "isready" is answered
// and blank lines are dropped; true when another line (or the end of input)
// has been kept for the loop. The poll calls it only once a whole line (or
// the end of input) waits, so the read ends at once.
bool keep_line_for_loop() {
  if (kept != Kept::NOTHING) return true;
  LineRead read = read_line(kept_line, UCI_LINE_SIZE, LineEnd::DROP);
  if (read == LineRead::END_OF_INPUT) {
    kept = Kept::END_OF_INPUT;
    return true;
  }
  char word[WORD_SIZE];
  next_word(kept_line, word, WORD_SIZE);
  if (read == LineRead::LINE && !std::strcmp(word, "isready")) answer_isready();
  if (read == LineRead::LINE && (!word[0] || !std::strcmp(word, "isready"))) return false;
  kept = read == LineRead::TOO_LONG ? Kept::TOO_LONG : Kept::LINE;
  return true;
}

void new_uci_game() {
  start_new_game();
  std::strcpy(game_base, START_BASE);
  game_move_count = 0;
}

// Takes back the moves of the game past the first count.
void rewind_game(int count) {
  take_back(game_move_count - count);
  game_move_count = count;
}

// Two squares and an optional promotion letter, as UCI writes moves.
bool coordinate_form(const char* word) {
  int length = static_cast<int>(std::strlen(word));
  if (length != 4 && length != 5) return false;
  for (int i = 0; i < 4; i += 2)
    if (word[i] < 'a' || word[i] > 'h' || word[i + 1] < '1' || word[i + 1] > '8') return false;
  return length == 4 || std::strchr("nbrq", word[4]) != nullptr;
}

bool play_game_move(const char* word) {
  if (!coordinate_form(word)) {
    info_string("refused move %s: not a move in coordinate form; the moves before it stand", word);
    return false;
  }
  if (game_history_full()) {
    info_string("refused move %s: the game is too long to go on; the moves before it stand", word);
    return false;
  }
  char text[COORDINATE_TEXT_SIZE];
  std::strcpy(text, word);
  int attacked_king;
  if (!play_typed_move(text, &attacked_king)) {
    info_string("refused move %s: %s; the moves before it stand", word,
                attacked_king != 0 ? "it leaves the king in check" : "it is not legal here");
    return false;
  }
  std::strcpy(game_moves[game_move_count++], word);
  return true;
}

// Plays the listed moves; those the game already has in the same order stay.
void play_moves(const char* rest) {
  char word[WORD_SIZE];
  int count = 0;
  bool following = true;  // every word so far was the game's own move
  for (rest = next_word(rest, word, WORD_SIZE); word[0]; rest = next_word(rest, word, WORD_SIZE)) {
    if (following && count < game_move_count && !std::strcmp(word, game_moves[count])) {
      ++count;
      continue;
    }
    if (following) rewind_game(count);
    following = false;
    if (!play_game_move(word)) return;
    ++count;
  }
  if (following) rewind_game(count);
}

// A fresh game from the base; false when a FEN record was refused.
bool start_game_from(const char* base) {
  if (!std::strcmp(base, START_BASE)) {
    new_uci_game();
    return true;
  }
  const char* refusal = set_up_from_fen(base);
  game_move_count = 0;
  if (refusal == nullptr) {
    std::strcpy(game_base, base);
    return true;
  }
  std::strcpy(game_base, START_BASE);
  info_string("refused FEN: %s; the start position is set and no moves are played", refusal);
  return false;
}

// The FEN record's fields up to "moves", joined by single blanks; word gets
// the word that ended them. fits is false when the record is too long.
const char* read_fen(const char* rest, char* fen, char* word, bool& fits) {
  fen[0] = 0;
  fits = true;
  for (rest = next_word(rest, word, WORD_SIZE); word[0] && std::strcmp(word, "moves");
       rest = next_word(rest, word, WORD_SIZE)) {
    if (std::strlen(fen) + std::strlen(word) + 2 > FEN_SIZE) fits = false;
    if (!fits) continue;
    if (fen[0]) std::strcat(fen, " ");
    std::strcat(fen, word);
  }
  return rest;
}

void set_position(const char* rest) {
  char word[WORD_SIZE];
  char base[FEN_SIZE];
  rest = next_word(rest, word, WORD_SIZE);
  if (!std::strcmp(word, START_BASE)) {
    std::strcpy(base, START_BASE);
    rest = next_word(rest, word, WORD_SIZE);
  } else if (!std::strcmp(word, "fen")) {
    bool fits;
    rest = read_fen(rest, base, word, fits);
    if (!fits) {
      new_uci_game();
      info_string("refused FEN: the record is too long; the start position is set and no moves are played");
      return;
    }
  } else {
    info_string("position needs startpos or fen, not \"%s\"; the position stays", word);
    return;
  }
  if (word[0] && std::strcmp(word, "moves")) {
    info_string("position: \"%s\" is not \"moves\"; the position stays", word);
    return;
  }
  if (std::strcmp(base, game_base) && !start_game_from(base)) return;
  play_moves(rest);
}

// With the reply the search expects, when it is legal after the move, for
// the interface's ponder search.
void print_best_move(const SearchResult& result) {
  char text[COORDINATE_TEXT_SIZE];
  bool chosen = result.outcome == SearchOutcome::MOVE_CHOSEN;
  std::printf("bestmove %s", chosen ? coordinate_text(pos.move_stack[result.move_index], text) : "0000");
  if (chosen && result.reply.from != 0) {
    make_move(result.move_index);
    int reply = legal_move_index(result.reply.from, result.reply.to);
    if (reply >= 0) std::printf(" ponder %s", coordinate_text(pos.move_stack[reply], text));
    unmake_move();
  }
  std::printf("\n");
  std::fflush(stdout);
}

void go(const char* rest) {
  static GoRequest request;  // the root moves stay put while the search reads them
  request = read_go(rest);
  if (request.searchmoves && request.listed == 0)
    info_string("go: searchmoves lists no move; every move is searched");
  if (request.listed > 0 && request.root_move_count == 0) {
    info_string("go: searchmoves lists no legal move");
    print_best_move({SearchOutcome::STALEMATE, 0, 0});
    return;
  }
  UciReporter reporter;
  SearchResult result = root_search(go_limits(request), reporter);
  // An infinite search answers only when asked, even when it ended by itself,
  // and so does a ponder search until "ponderhit".
  if (request.infinite || search_limits.ponder)
    while (!keep_line_for_loop()) {
    }
  print_best_move(result);
}

// Words that need nothing here: stop and ponderhit with no search running,
// debug and register.
bool idle_word(const char* word) {
  static const char* const words[] = {"stop", "ponderhit", "debug", "register"};
  for (const char* idle : words)
    if (!std::strcmp(word, idle)) return true;
  return false;
}

// The command word at the start of rest, acted on; false for a word that is
// no command, so that the line's next word can be tried as UCI asks.
bool command_word(const char* word, const char* rest) {
  if (!std::strcmp(word, "uci")) {
    answer_uci();
  } else if (!std::strcmp(word, "isready")) {
    answer_isready();
  } else if (!std::strcmp(word, "ucinewgame")) {
    new_uci_game();
  } else if (!std::strcmp(word, "position")) {
    set_position(rest);
  } else if (!std::strcmp(word, "go")) {
    go(rest);
  } else if (!std::strcmp(word, "setoption")) {
    set_uci_option(rest);
  } else {
    return idle_word(word);
  }
  return true;
}

// Each number word of "go", indexed by GoField.
constexpr const char* GO_WORDS[GO_FIELDS] = {"wtime",    "btime", "winc",  "binc", "movestogo",
                                             "movetime", "depth", "nodes", "mate"};

int go_field(const char* word) {
  for (int field = 0; field < GO_FIELDS; ++field)
    if (!std::strcmp(word, GO_WORDS[field])) return field;
  return -1;
}

inline int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// A legal move of the game position, in coordinate form, joins the root moves.
void list_root_move(const char* word, GoRequest& request) {
  ++request.listed;
  if (coordinate_form(word) && !game_history_full()) {
    pos.search_ply = 0;  // the root's list, as the search will have it
    generate_moves();
    char text[COORDINATE_TEXT_SIZE];
    for (int j = pos.first_move[0]; j < pos.first_move[1]; ++j) {
      if (std::strcmp(coordinate_text(pos.move_stack[j], text), word)) continue;
      make_move(j);
      bool legal = king_safe_after_move();
      unmake_move();
      if (!legal) break;
      for (int k = 0; k < request.root_move_count; ++k)
        if (!std::strcmp(coordinate_text(request.root_moves[k], text), word)) return;
      request.root_moves[request.root_move_count++] = pos.move_stack[j];
      return;
    }
  }
  info_string("go: searchmoves %s is not a legal move here; left out", word);
}

// "nodes" and "mate" count from 1; anything else asks for the smallest search.
void read_count(int field, const char** rest, GoRequest& request) {
  const char* word = GO_WORDS[field];
  if (!read_number(rest, &request.value[field]) || request.value[field] < 1) {
    request.value[field] = 1;
    info_string(field == GO_NODES ? "go: %s needs a count above 0; searching 1 node"
                                  : "go: %s needs a number of moves above 0; searching for a mate in 1",
                word);
  }
  request.given[field] = true;
}

// Clocks and times in milliseconds: below 0 counts as 0, and an empty clock
// means a move at once.
void check_clock_range(int field, int value) {
  if (field != GO_WTIME && field != GO_BTIME && field != GO_WINC && field != GO_BINC && field != GO_MOVETIME) return;
  const char* word = GO_WORDS[field];
  if (value < 0)
    info_string("go: %s %d is below 0; taken as 0", word, value);
  else if (value == INT_MAX)
    info_string("go: %s is beyond the range of %d ms; held to it", word, INT_MAX);
  if (value <= 0 && (field == GO_WTIME || field == GO_BTIME))
    info_string("go: %s is empty; a move on it comes at once", word);
}

// Iterations that prove a mate in the given moves: the mated side's last node
// must still search its replies (ply 2 * moves), and the depth limit's last
// iteration, or last two from depth 32 on, is cut short.
int mate_depth(int moves) {
  long long plies = 2LL * moves;
  return static_cast<int>(std::min<long long>(plies + 1 < 32 ? plies + 1 : plies + 2, INT_MAX));
}

// The side to move's clock share, with the moves to the control it is for.
SearchLimits clock_limits(const GoRequest& r, SearchLimits limits) {
  int own = pos.side_to_move == WHITE ? GO_WTIME : GO_BTIME;
  int other = pos.side_to_move == WHITE ? GO_BTIME : GO_WTIME;
  int increment = pos.side_to_move == WHITE ? GO_WINC : GO_BINC;
  int left = r.given[GO_MOVESTOGO] && r.value[GO_MOVESTOGO] > 0 ? r.value[GO_MOVESTOGO] : 0;
  MoveBudget budget = move_budget({clock_value(r.value[own]), r.given[other] ? clock_value(r.value[other]) : 0,
                                   r.given[increment] ? clock_value(r.value[increment]) : 0, left, 0});
  limits.move_time_ms = budget.move_time_ms;
  if (budget.moves_to_go > 0) limits.moves_to_go = budget.moves_to_go;
  limits.hard_limit_ms = budget.hard_limit_ms;
  return limits;
}

}  // namespace

GoRequest read_go(const char* rest) {
  GoRequest request{};
  char word[WORD_SIZE];
  // Set from "searchmoves" to the next word of "go".
  bool listing = false;
  for (rest = next_word(rest, word, WORD_SIZE); word[0]; rest = next_word(rest, word, WORD_SIZE)) {
    int field = go_field(word);
    bool flag = !std::strcmp(word, "infinite") || !std::strcmp(word, "ponder") || !std::strcmp(word, "searchmoves");
    if (listing && field < 0 && !flag) {
      list_root_move(word, request);
      continue;
    }
    listing = false;
    if (!std::strcmp(word, "infinite")) {
      request.infinite = true;
    } else if (!std::strcmp(word, "ponder")) {
      request.ponder = true;
    } else if (!std::strcmp(word, "searchmoves")) {
      request.searchmoves = listing = true;
    } else if (field < 0) {
      info_string("go: \"%s\" ignored", word);
    } else if (field == GO_NODES || field == GO_MATE) {
      read_count(field, &rest, request);
    } else if (!read_number(&rest, &request.value[field])) {
      info_string("go: %s needs a number", word);
    } else {
      request.given[field] = true;
      check_clock_range(field, request.value[field]);
    }
  }
  return request;
}

SearchLimits go_limits(const GoRequest& r) {
  SearchLimits limits{max_depth, NO_TIME_LIMIT_MS, moves_to_go};
  if (r.given[GO_DEPTH]) limits.max_depth = clamp(r.value[GO_DEPTH], 1, max_depth);
  if (r.given[GO_MATE]) limits.max_depth = std::min(limits.max_depth, mate_depth(r.value[GO_MATE]));
  if (r.given[GO_NODES]) limits.node_limit = r.value[GO_NODES];
  limits.ponder = r.ponder;
  limits.root_moves = r.root_moves;
  limits.root_move_count = r.root_move_count;
  if (r.infinite) return limits;
  if (r.given[GO_MOVETIME]) {
    // No later time to borrow: the search ends at its deadline, as it does
    // right before a time control.
    limits.move_time_ms = clock_value(r.value[GO_MOVETIME]);
    limits.moves_to_go = 1;
    return limits;
  }
  return r.given[pos.side_to_move == WHITE ? GO_WTIME : GO_BTIME] ? clock_limits(r, limits) : limits;
}

void UciReporter::thinking(const Thinking& line) { print_uci_thinking(line); }

void UciReporter::root_move_started(int, int) {}

void UciReporter::threads_short(int running, int asked) {
  info_string("only %d of %d search threads could be started; searching with %d", running, asked, running);
}

bool UciReporter::should_stop(PollPoint) {
  if (!input_pending() || !keep_line_for_loop()) return false;
  char word[WORD_SIZE];
  next_word(kept_line, word, WORD_SIZE);
  if (kept != Kept::LINE || !search_limits.ponder || std::strcmp(word, "ponderhit")) return true;
  kept = Kept::NOTHING;
  ponder_hit(search_limits);
  return false;
}

bool next_uci_line(char* line) {
  Kept taken = kept;
  kept = Kept::NOTHING;
  if (taken == Kept::END_OF_INPUT) return false;
  bool too_long = taken == Kept::TOO_LONG;
  if (taken == Kept::NOTHING) {
    LineRead read = read_line(line, UCI_LINE_SIZE, LineEnd::DROP);
    if (read == LineRead::END_OF_INPUT) return false;
    too_long = read == LineRead::TOO_LONG;
  } else {
    std::strcpy(line, kept_line);
  }
  if (too_long) {
    info_string("line longer than %d characters ignored", UCI_LINE_SIZE - 1);
    line[0] = 0;
  }
  return true;
}

SessionEnd uci_command(const char* line) {
  char word[WORD_SIZE];
  const char* rest = next_word(line, word, WORD_SIZE);
  for (; word[0]; rest = next_word(rest, word, WORD_SIZE)) {
    if (!std::strcmp(word, "quit")) return SessionEnd::QUIT;
    if (command_word(word, rest)) break;
    info_string("unknown command \"%s\" ignored", word);
  }
  return SessionEnd::GOES_ON;
}

void start_uci_session() {
  // A level set at the console does not limit the interface's searches.
  start_search_settings();
  kept = Kept::NOTHING;
  game_base[0] = 0;
  game_move_count = 0;
}

SessionEnd uci_loop() {
  static char line[UCI_LINE_SIZE];
  start_uci_session();
  std::printf("\n");  // ends the console prompt's line
  answer_uci();
  while (next_uci_line(line))
    if (uci_command(line) == SessionEnd::QUIT) return SessionEnd::QUIT;
  return SessionEnd::END_OF_INPUT;
}
