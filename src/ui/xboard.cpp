#include "ui/xboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position.h"
#include "ui/report.h"
#include "ui/input_poll.h"
#include "ui/line_reader.h"
#include "ui/notation.h"
#include "ui/number_field.h"
#include "ui/setup.h"

int session_moves;
int moves_base;
int increment_ms;
int own_time_ms;
int opponent_time_ms;
int ponder_mode;

// A line a search read and left for the loop, with how it was read.
static bool line_kept;
static LineRead kept_read;
static char kept_line[PROTOCOL_LINE_SIZE];

// The numbers of the pings that came during the engine's own search: their
// pongs follow its move, as the protocol asks.
constexpr int DEFERRED_PINGS = 8;
static int deferred_ping[DEFERRED_PINGS];
static int deferred_pings;

int clock_limit_ms = NO_TIME_LIMIT_MS;
int fixed_move_limit_ms = NO_TIME_LIMIT_MS;

// The next move keeps to the smaller hard limit.
static void set_move_limit() { move_limit_ms = std::min(clock_limit_ms, fixed_move_limit_ms); }

// The clock as xboard's time control counts it: the increment of a game
// without moves per control, or the moves left to the next control.
static MoveClock xboard_clock() {
  MoveClock clock{own_time_ms, opponent_time_ms, 0, 0, 0};
  if (moves_base == 0) {
    clock.increment_ms = increment_ms;
    return clock;
  }
  long long left = static_cast<long long>(moves_base) - pos.game_ply / 2 - (engine_side == WHITE ? 1 : 0);
  if (left == 0 && session_moves > 0) {
    long long next_base = static_cast<long long>(moves_base) + session_moves;
    moves_base = next_base > INT_MAX ? INT_MAX : static_cast<int>(next_base);
    clock.control_moves = session_moves;
  } else if (left > 0) {
    clock.moves_left = left;
  }
  // Otherwise moves were played past a control without clock readings: no control to aim at.
  return clock;
}

void compute_move_time() {
  MoveBudget budget = move_budget(xboard_clock());
  move_time_ms = budget.move_time_ms;
  if (budget.moves_to_go > 0) moves_to_go = budget.moves_to_go;
  clock_limit_ms = budget.hard_limit_ms;
  set_move_limit();
}

// Lowers the case in place, so the word must be in a writable buffer.
static void unknown_command(char* word) {
  for (char* p = word; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  std::printf("Error (unknown command): %s\n", word);
  std::fflush(stdout);
}

// The console prompt that was waiting for "xboard" still holds the line: the
// features start lines of their own, so that interfaces read them.
static void print_features() {
  std::printf("\n");
  std::printf("feature name=0 myname=\"Tolvanda %s\"\n", VERSION_TEXT);
  std::printf("feature setboard=1 playother=1 colors=0 reuse=0\n");
  std::printf("feature analyze=0 ping=1 draw=0 variants=\"normal\"\n");
  std::printf("feature sigint=0 sigterm=0 ics=0 done=1\n");
  std::fflush(stdout);
}

// Commands that set a position or say who moves. Returns -1 for another word.
static int game_word(const char* word, const char* rest) {
  if (!std::strcmp(word, "setboard")) {
    setup_position(*rest ? rest + 1 : rest);
  } else if (!std::strcmp(word, "edit")) {
    edit_position();
  } else if (!std::strcmp(word, "undo")) {
    if (pos.game_ply <= 1) return 0;
    take_back(1);
  } else if (!std::strcmp(word, "remove")) {
    if (pos.game_ply <= 2) return 0;
    take_back(2);
  } else if (!std::strcmp(word, "white")) {
    give_move_to(WHITE);
    engine_side = BLACK;
  } else if (!std::strcmp(word, "black")) {
    give_move_to(BLACK);
    engine_side = WHITE;
  } else if (!std::strcmp(word, "playother")) {
    force_mode = 0;
    engine_side = -pos.side_to_move;
  } else if (!std::strcmp(word, "new")) {
    start_new_game();
    fixed_move_limit_ms = NO_TIME_LIMIT_MS;
  } else if (!std::strcmp(word, "force")) {
    force_mode = 1;
    engine_side = NO_SIDE;
  } else if (!std::strcmp(word, "go")) {
    force_mode = 0;
    engine_side = pos.side_to_move;
  } else {
    return -1;
  }
  return 1;
}

// A clock reading in centiseconds as milliseconds; false when it is below 0
// or beyond the millisecond range (it is then held to that range).
static bool read_clock(int centiseconds, int* ms) {
  long long value = centiseconds * 10LL;
  *ms = clock_value(value);
  return value == *ms;
}

// Commands that set the search's limits and the clocks. Returns 1 when done,
// 0 when their numbers could not be read or were out of range, -1 for another word.
static int clock_word(const char* word, const char* rest) {
  int a, b;
  if (!std::strcmp(word, "sd")) {
    if (!read_number(&rest, &a)) return 0;
    max_depth = a;
    move_time_ms = NO_TIME_LIMIT_MS;
  } else if (!std::strcmp(word, "level")) {
    if (!read_number(&rest, &a)) return 0;
    rest = next_word(rest, nullptr, 0);
    if (!read_seconds_as_ms(&rest, &b)) return 0;
    session_moves = a;
    increment_ms = clock_value(b);
    moves_base = session_moves;
  } else if (!std::strcmp(word, "st")) {
    if (!read_number(&rest, &a)) return 0;
    // Each move has its own clock of N seconds: the move time, and its bound a hard limit.
    move_time_ms = clock_value(a * 1000LL);
    fixed_move_limit_ms = clock_bound_ms(move_time_ms);
    set_move_limit();
  } else if (!std::strcmp(word, "otim")) {
    if (!read_number(&rest, &a)) return 0;
    return read_clock(a, &opponent_time_ms);
  } else if (!std::strcmp(word, "time")) {
    if (!read_number(&rest, &a)) return 0;
    bool in_range = read_clock(a, &own_time_ms);
    compute_move_time();
    return in_range;
  } else {
    return -1;
  }
  return 1;
}

static int quiet_word(const char* word) {
  static const char* const words[] = {"accepted", "rejected", "xboard", "analyze", "post", "nopost", ".",
                                      "pause", "draw", "rating", "resume", "?", "computer"};
  for (const char* quiet : words)
    if (!std::strcmp(word, quiet)) return 1;
  return 0;
}

XboardEffect xboard_command(char* line) {
  char word[PROTOCOL_LINE_SIZE];
  const char* rest = next_word(line, word, PROTOCOL_LINE_SIZE);
  if (!word[0]) return XboardEffect::NONE;
  if (!std::strcmp(word, "protover")) {
    print_features();
    return XboardEffect::NONE;
  }
  if (quiet_word(word)) return XboardEffect::NONE;
  if (!std::strcmp(word, "hard") || !std::strcmp(word, "easy")) {
    ponder_mode = word[0] == 'h';
    return XboardEffect::NONE;
  }
  if (!std::strcmp(word, "ping")) {
    int n;
    if (!read_number(&rest, &n)) {
      unknown_command(word);
      return XboardEffect::NONE;
    }
    std::printf("pong %d\n", n);
    std::fflush(stdout);
    return XboardEffect::NONE;
  }
  if (!std::strcmp(word, "quit")) return XboardEffect::QUIT;
  int changed = game_word(word, rest);
  if (changed >= 0) return changed ? XboardEffect::GAME_CHANGED : XboardEffect::NONE;
  int done = clock_word(word, rest);
  if (done == 0) unknown_command(word);
  if (done >= 0) return XboardEffect::NONE;
  if (enter_user_move(word)) return XboardEffect::GAME_CHANGED;
  unknown_command(word);
  return XboardEffect::NONE;
}

LineRead next_protocol_line(char* line) {
  if (!line_kept) return read_line(line, PROTOCOL_LINE_SIZE, LineEnd::KEEP);
  line_kept = false;
  std::strcpy(line, kept_line);
  return kept_read;
}

void start_xboard_session() {
  force_mode = 0;
  xboard_mode = 1;
  ponder_mode = 0;
  line_kept = false;
  deferred_pings = 0;
  session_moves = moves_base = increment_ms = own_time_ms = opponent_time_ms = 0;
  clock_limit_ms = fixed_move_limit_ms = NO_TIME_LIMIT_MS;
}

namespace {

// Lines that change neither the game nor who moves, so that a search can
// obey them and go on: xboard sends "time" and "otim" right before the
// opponent's move, which a search on the opponent's time waits for.
bool obeyed_during_search(const char* word) {
  static const char* const words[] = {"",       "time",     "otim",     "ping", "post",   "nopost",
                                      "hard",   "easy",     "computer", "random", "accepted", "rejected",
                                      "name",   "rating",   "level",    "st",     "sd"};
  for (const char* obeyed : words)
    if (!std::strcmp(word, obeyed)) return true;
  return false;
}

// A ping during the engine's own search, answered after the move; false when
// it is no ping with a number or when no more can wait.
bool defer_ping(const char* word, const char* rest) {
  int n;
  if (std::strcmp(word, "ping") || !read_number(&rest, &n) || deferred_pings == DEFERRED_PINGS) return false;
  deferred_ping[deferred_pings++] = n;
  return true;
}

void send_deferred_pongs() {
  for (int i = 0; i < deferred_pings; ++i) std::printf("pong %d\n", deferred_ping[i]);
  deferred_pings = 0;
  std::fflush(stdout);
}

// Reads a line during a search, waiting for it when none has come: true when
// it was obeyed and the search may go on, false when it is kept for the loop.
// During the engine's own search a ping's answer waits for the move.
bool obey_line_during_search(bool own_move) {
  kept_read = read_line(kept_line, PROTOCOL_LINE_SIZE, LineEnd::KEEP);
  char word[PROTOCOL_LINE_SIZE] = "";
  const char* rest = kept_read == LineRead::LINE ? next_word(kept_line, word, PROTOCOL_LINE_SIZE) : "";
  if (kept_read == LineRead::LINE && obeyed_during_search(word)) {
    if (!own_move || !defer_ping(word, rest)) xboard_command(kept_line);
    return true;
  }
  line_kept = true;
  return false;
}

// Thinking on the opponent's time: the search of the position after the reply
// the engine expects, which no clock ends. When that reply comes, the search
// goes on as the engine's own, on the clock the interface has just sent; any
// line that changes the game, or "easy" before the reply, ends it.
class PonderReporter final : public SearchReporter {
 public:
  explicit PonderReporter(const char* reply) : reply_(reply) {}
  void thinking(const Thinking& line) override { print_protocol_thinking(line); }
  void root_move_started(int, int) override {}
  bool should_stop(PollPoint) override {
    while (!line_kept && input_pending())
      if (!take_line()) return true;
    return false;
  }
  // One line, waited for: false when the search must end.
  bool take_line() {
    if (obey_line_during_search(hit_)) return hit_ || ponder_mode;
    if (hit_ || !expected_reply_came()) return false;
    line_kept = false;
    hit_ = true;
    ponder_hit(game_search_limits());
    return true;
  }
  bool hit() const { return hit_; }

 private:
  bool expected_reply_came() const {
    char word[PROTOCOL_LINE_SIZE];
    next_word(kept_line, word, PROTOCOL_LINE_SIZE);
    return kept_read == LineRead::LINE && !strcasecmp(word, reply_);
  }
  const char* reply_;
  bool hit_ = false;
};

// Sends and plays the search's move, then the pongs that waited for it; false
// when there was none.
bool play_found_move(const SearchResult& result) {
  bool chosen = result.outcome == SearchOutcome::MOVE_CHOSEN;
  if (result.outcome == SearchOutcome::STALEMATE) print_protocol_stalemate();
  if (chosen) print_protocol_move(result.move_index);
  send_deferred_pongs();
  if (chosen) make_move(result.move_index);
  return chosen;
}

// After the engine's move: searches the position after the expected reply,
// played on the board meanwhile. True when that reply came and *result holds
// the engine's next move; otherwise the reply is taken back.
bool ponder_on(MovePair expected, SearchResult* result) {
  pos.search_ply = 0;
  int index = expected.from != 0 && !game_history_full() ? legal_move_index(expected.from, expected.to) : -1;
  if (index < 0) return false;
  char reply[COORDINATE_TEXT_SIZE];
  coordinate_text(pos.move_stack[index], reply);
  make_move(index);
  PonderReporter reporter(reply);
  SearchLimits limits = game_search_limits();
  limits.ponder = true;
  *result = root_search(limits, reporter);
  // A search that ended by itself (a mate or a draw found, the depth reached)
  // holds its move until the opponent's comes.
  while (!reporter.hit() && !line_kept && ponder_mode && reporter.take_line()) {
  }
  if (reporter.hit()) return true;
  take_back(1);
  return false;
}

}  // namespace

void ProtocolReporter::thinking(const Thinking& line) { print_protocol_thinking(line); }

void ProtocolReporter::root_move_started(int, int) {}

bool ProtocolReporter::should_stop(PollPoint) {
  if (new_game_marker != 0) return false;
  while (!line_kept && input_pending()) obey_line_during_search(true);
  return line_kept;
}

bool xboard_engine_move() {
  ProtocolReporter reporter;
  SearchResult result = search_game_position(reporter);
  if (!play_found_move(result)) return false;
  while (ponder_mode && !line_kept) {
    std::fflush(stdout);
    if (!ponder_on(result.reply, &result)) return true;
    if (!play_found_move(result)) return false;
  }
  return true;
}

SessionEnd xboard_loop() {
  char line[PROTOCOL_LINE_SIZE];
  // Set once a search found no move to play, until a command changes the game.
  int stalled = 0;
  start_xboard_session();
  for (;;) {
    std::fflush(stdout);
    if (!force_mode && engine_side == pos.side_to_move && !stalled) {
      stalled = !xboard_engine_move();
      continue;
    }
    LineRead status = next_protocol_line(line);
    if (status == LineRead::END_OF_INPUT) return SessionEnd::END_OF_INPUT;
    if (status == LineRead::TOO_LONG) {
      char word[PROTOCOL_LINE_SIZE];
      next_word(line, word, PROTOCOL_LINE_SIZE);
      unknown_command(word);
      continue;
    }
    XboardEffect effect = xboard_command(line);
    if (effect == XboardEffect::QUIT) return SessionEnd::QUIT;
    if (effect == XboardEffect::GAME_CHANGED) stalled = 0;
  }
}
