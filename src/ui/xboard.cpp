/*
 * Runs an engine session over text commands on standard input. The loop alternates between
 * searching, when the engine's side is to move, and reading one line, which the dispatcher offers
 * in turn to the position commands, the clock commands and finally the move reader. Commands act
 * through shared globals: force_mode, engine_side and side_to_move decide who plays next, while
 * the clock readings are turned into move_time_ms before a search uses them. The dispatcher's
 * return value tells the loop whether a search that found no move is worth trying again.
 */
#include "ui/xboard.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "board/position.h"
#include "search/report.h"
#include "ui/clock_share.h"
#include "ui/console.h"
#include "ui/game_settings.h"
#include "ui/input_poll.h"
#include "ui/line_reader.h"
#include "ui/notation.h"
#include "ui/setup.h"

int session_moves;
// The move count at which the current control ends: "level 40 ..." sets 40, and compute_move_time
// raises it to 80, 120 and so on as controls are completed.
int moves_base;
int increment_ms;
int own_time_ms;
int opponent_time_ms;


int read_number(const char** text, int* value) {
  const char* p = *text;
  while (*p && is_blank(*p)) p++;
  int negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  if (*p < '0' || *p > '9') return 0;
  long long magnitude = 0;
  // Once past INT_MAX the value stops growing, so long long cannot overflow, but the remaining
  // digits are still consumed to find the field's end.
  for (; *p >= '0' && *p <= '9'; p++)
    if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*p - '0');
  // A field such as "12x" is refused before *value or *text is written.
  if (*p && !is_blank(*p)) return 0;
  long long number = negative ? -magnitude : magnitude;
  *value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
  *text = p;
  return 1;
}

// Interfaces send the increment in seconds with decimals ("0.1", ".5", "12"):
// read it as milliseconds rounded to the nearest one, with read_number's rules
// for the field's end and its range.
static int read_seconds_as_ms(const char** text, int* ms) {
  const char* p = *text;
  while (*p && is_blank(*p)) p++;
  int negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  long long seconds = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; p++, digits++)
    if (seconds <= INT_MAX) seconds = seconds * 10 + (*p - '0');
  long long fraction_ms = 0;
  if (*p == '.') {
    // Three decimals give whole milliseconds; the fourth rounds them.
    int place = 0;
    for (p++; *p >= '0' && *p <= '9'; p++, digits++, place++) {
      // Digits after the fourth decimal are counted but change nothing.
      if (place < 3) fraction_ms = fraction_ms * 10 + (*p - '0');
      if (place == 3 && *p >= '5') fraction_ms++;
    }
    // Pads short fractions: "0.1" gives 1 after one place, then 100 ms.
    for (; place < 3; place++) fraction_ms *= 10;
  }
  // Needs a digit on either side of the point, so ".5" and "5." pass but "." alone fails.
  if (digits == 0 || (*p && !is_blank(*p))) return 0;
  // Adding handles the carry from rounding: "1.9996" gives 1000 + 1000 = 2000 ms.
  long long magnitude = seconds * 1000 + fraction_ms;
  long long value = negative ? -magnitude : magnitude;
  *ms = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
  *text = p;
  return 1;
}


void compute_move_time() {
  long long ms;
  if (moves_base == 0) {
    ms = clock_share_ms(own_time_ms, opponent_time_ms, increment_ms, 0);
  } else {
    // With moves_base 40 and game_ply 20, White gets 40 - 10 - 1 = 29 and Black 30.
    long long left = static_cast<long long>(moves_base) - game_ply / 2 - (engine_side == WHITE ? 1 : 0);
    // The control has just been completed, so a new one of session_moves opens; the test above
    // zero also guards the division below.
    if (left == 0 && session_moves > 0) {
      long long next_base = static_cast<long long>(moves_base) + session_moves;
      moves_base = next_base > INT_MAX ? INT_MAX : static_cast<int>(next_base);
      moves_to_go = session_moves;
      ms = own_time_ms / session_moves;
    } else if (left <= 0) {
      // Moves played past a control without clock readings: no control to aim at.
      ms = clock_share_ms(own_time_ms, opponent_time_ms, 0, 0);
    } else {
      moves_to_go = static_cast<int>(left);
      ms = clock_share_ms(own_time_ms, opponent_time_ms, 0, left);
    }
  }
  move_time_ms = clock_value(ms);
}

// Lowers the case in place, so the word must be in a writable buffer.
static void unknown_command(char* word) {
  for (char* p = word; *p; p++)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
  std::printf("Error (unknown command): %s\n", word);
  std::fflush(stdout);
}

// A feature switched on here needs its command handled below: setboard and playother in game_word,
// ping in xboard_command.
static void print_features() {
  std::printf("feature name=0 myname=\"Tolvanda %s\"\n", VERSION_TEXT);
  std::printf("feature setboard=1 playother=1 colors=0 reuse=0\n");
  std::printf("feature analyze=0 ping=1 draw=0 variants=0\n");
  std::printf("feature sigint=0 sigterm=0 ics=0 done=1\n");
  std::fflush(stdout);
}

// Commands that set a position or say who moves. Returns -1 for another word.
static int game_word(const char* word, const char* rest) {
  if (!std::strcmp(word, "setboard")) {
    setup_position(*rest ? rest + 1 : rest);
  } else if (!std::strcmp(word, "edit")) {
    edit_position();
  } else if (!std::strcmp(word, "quit")) {
    quit_program();
  } else if (!std::strcmp(word, "undo")) {
    // Returning 0 marks the word as recognised with nothing taken back, so a stalled engine stays
    // stalled.
    if (game_ply <= 1) return 0;
    take_back(1);
  } else if (!std::strcmp(word, "remove")) {
    if (game_ply <= 2) return 0;
    take_back(2);
  } else if (!std::strcmp(word, "white")) {
    give_move_to(WHITE);
    engine_side = BLACK;
  } else if (!std::strcmp(word, "black")) {
    give_move_to(BLACK);
    engine_side = WHITE;
  } else if (!std::strcmp(word, "playother")) {
    force_mode = 0;
    // The engine takes the side not on move, so the loop waits for the opponent; "go" takes the
    // side on move and starts a search at once.
    engine_side = -side_to_move;
  } else if (!std::strcmp(word, "new")) {
    start_new_game();
  } else if (!std::strcmp(word, "force")) {
    force_mode = 1;
    engine_side = NO_SIDE;
  } else if (!std::strcmp(word, "go")) {
    force_mode = 0;
    engine_side = side_to_move;
  } else {
    return -1;
  }
  return 1;
}

// Commands that set the search's limits and the clocks. Returns 1 when done,
// 0 when their numbers could not be read, -1 for another word.
static int clock_word(const char* word, const char* rest) {
  int a, b;
  if (!std::strcmp(word, "sd")) {
    if (!read_number(&rest, &a)) return 0;
    max_depth = a;
    move_time_ms = NO_TIME_LIMIT_MS;
  } else if (!std::strcmp(word, "level")) {
    if (!read_number(&rest, &a)) return 0;
    // Steps over the base time, which is not used here; "level 40 5 0.1" yields 40 moves and 100
    // ms. Both numbers are parsed before any clock setting changes.
    rest = next_word(rest, nullptr, 0);
    if (!read_seconds_as_ms(&rest, &b)) return 0;
    session_moves = a;
    increment_ms = clock_value(b);
    moves_base = session_moves;
  } else if (!std::strcmp(word, "st")) {
    if (!read_number(&rest, &a)) return 0;
    move_time_ms = clock_value(a * 1000LL);
  } else if (!std::strcmp(word, "otim")) {
    if (!read_number(&rest, &a)) return 0;
    // Clock readings come in hundredths of a second; the long long factor keeps the product from
    // overflowing int.
    opponent_time_ms = clock_value(a * 10LL);
  } else if (!std::strcmp(word, "time")) {
    if (!read_number(&rest, &a)) return 0;
    own_time_ms = clock_value(a * 10LL);
    // Uses the opponent's reading as last stored, since "otim" itself recomputes nothing.
    compute_move_time();
  } else {
    return -1;
  }
  return 1;
}

// These words are accepted without a reply or any change of state, which keeps them from being
// reported as unknown.
static int quiet_word(const char* word) {
  static const char* const words[] = {"accepted", "rejected", "xboard", "easy", "hard", "analyze",
                                      "post", "nopost", ".", "pause", "draw", "rating",
                                      "resume", "?", "computer"};
  for (const char* quiet : words)
    if (!std::strcmp(word, quiet)) return 1;
  return 0;
}

int xboard_command(char* line) {
  char word[PROTOCOL_LINE_SIZE];
  const char* rest = next_word(line, word, PROTOCOL_LINE_SIZE);
  if (!word[0]) return 0;
  if (!std::strcmp(word, "protover")) {
    print_features();
    return 0;
  }
  if (quiet_word(word)) return 0;
  if (!std::strcmp(word, "ping")) {
    int n;
    if (!read_number(&rest, &n)) {
      unknown_command(word);
      return 0;
    }
    std::printf("pong %d\n", n);
    std::fflush(stdout);
    return 0;
  }
  int changed = game_word(word, rest);
  if (changed >= 0) return changed;
  int done = clock_word(word, rest);
  // A known command with an unreadable number is reported here and never tried as a move.
  if (done == 0) unknown_command(word);
  if (done >= 0) return 0;
  // Moves come last, after the command words have been ruled out.
  if (enter_user_move(word)) return 1;
  unknown_command(word);
  return 0;
}

void ProtocolReporter::thinking(int depth, int score) { print_protocol_thinking(depth, score); }

void ProtocolReporter::root_move_started(int, int) {}

// Does not read the waiting line itself; the loop picks it up after the search has ended.
bool ProtocolReporter::should_stop(PollPoint) { return new_game_marker == 0 && input_pending(); }

bool xboard_engine_move() {
  ProtocolReporter reporter;
  SearchResult result = search_game_position(reporter);
  if (result.outcome == SearchOutcome::STALEMATE) print_protocol_stalemate();
  if (result.outcome != SearchOutcome::MOVE_CHOSEN) return false;
  print_protocol_move(result.move_index);
  make_move(result.move_index);
  return true;
}

void xboard_loop() {
  char line[PROTOCOL_LINE_SIZE];
  // Set once a search found no move to play, until a command changes the game.
  int stalled = 0;
  force_mode = 0;
  xboard_mode = 1;
  session_moves = moves_base = increment_ms = own_time_ms = opponent_time_ms = 0;
  for (;;) {
    std::fflush(stdout);
    // Playing a move passes the turn, so the next round reads input. Without the stalled test, a
    // finished game would be searched again endlessly and no command would be read.
    if (!force_mode && engine_side == side_to_move && !stalled) {
      stalled = !xboard_engine_move();
      continue;
    }
    LineRead status = read_line(line, PROTOCOL_LINE_SIZE, LineEnd::KEEP, InputEnd::REPORT);
    if (status == LineRead::END_OF_INPUT) return;
    // An overlong line is reported by its first word and not obeyed, since its text is incomplete.
    if (status == LineRead::TOO_LONG) {
      char word[PROTOCOL_LINE_SIZE];
      next_word(line, word, PROTOCOL_LINE_SIZE);
      unknown_command(word);
      continue;
    }
    if (xboard_command(line)) stalled = 0;
  }
}
