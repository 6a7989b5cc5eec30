#include "ui/console.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/hash_tables.h"
#include "board/position.h"
#include "search/time_manager.h"
#include "ui/algebraic_entry.h"
#include "ui/console_engine.h"
#include "ui/game_settings.h"
#include "ui/diagram.h"
#include "ui/line_reader.h"
#include "ui/pgn.h"
#include "ui/setup.h"
#include "ui/test_suite.h"
#include "ui/uci.h"
#include "ui/xboard.h"

const char* const VERSION_TEXT = "1.08b QZ";

// The longest level whose milliseconds still fit an int.
constexpr int MAX_LEVEL_SECONDS = INT_MAX / 1000;

static const char* const REFUSAL_TEXT = "Jugada ilegal o Comando no reconocido\n";

void quit_program() {
  free_hash_tables();
  std::exit(1);
}

int read_command(const char* prompt, char* buffer, int size) {
  std::fputs(prompt, stdout);
  if (read_line(buffer, size, LineEnd::DROP, InputEnd::QUIT_PROGRAM) == LineRead::TOO_LONG) return 0;
  for (int i = 0; buffer[i] != 0; i++)
    if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = static_cast<char>(buffer[i] - 'a' + 'A');
  return 1;
}

int leading_number(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void print_side_to_move() {
  if (xboard_mode) return;
  std::fputs(pos.side_to_move == WHITE ? " BLANCAS JUEGAN \n\n" : " NEGRAS JUEGAN  \n\n", stdout);
}

void print_help() {
  std::fputs("                                                 \n"
             " q, quit, exit    = exit program\n"
             " e2e4, e7e8q      = do a move\n"
             " new              = new game\n"
             " d                = print board\n"
             " auto             = auto-play 30 move\n"
             " test             = test diverse positions 60 s, \n"
             " r                = undo a move\n"
             " c                = change color to play\n"
             " dos              = force\n"
             " go               = computer play\n"
             " n                = level (1=10s, 2=20s.. 13=ply\n"
             " pgn              = print the game as PGN\n"
             "                                                 \n",
             stdout);
}

void set_level() {
  char answer[LEVEL_BUFFER_SIZE];
  if (!read_command(" Nivel: ", answer, LEVEL_BUFFER_SIZE)) {
    std::fputs(REFUSAL_TEXT, stdout);
    return;
  }
  int n = leading_number(answer);
  if (n == 13) {
    if (!read_command(" Ply: ", answer, LEVEL_BUFFER_SIZE)) {
      std::fputs(REFUSAL_TEXT, stdout);
      return;
    }
    max_depth = leading_number(answer);
    move_time_ms = NO_TIME_LIMIT_MS;
    return;
  }
  if (n > MAX_LEVEL_SECONDS) n = MAX_LEVEL_SECONDS;
  if (n < -MAX_LEVEL_SECONDS) n = -MAX_LEVEL_SECONDS;
  move_time_ms = n * 1000;
  std::printf("Nivel= %d segundos\n", n);
}

void give_move_to(Side side) {
  if (pos.side_to_move == side) return;
  pos.side_to_move = side;
  pos.position_key ^= zobrist_side[WHITE] ^ zobrist_side[BLACK];
}

void take_back(int plies) {
  for (int i = 0; i < plies; i++) unmake_move();
  pos.search_ply = 0;
}

// A typed move; the engine answers it unless two people are playing.
static void console_move(char* line) {
  ConsoleMoveEntry entry = enter_console_move(line);
  if (entry == ConsoleMoveEntry::REFUSED) std::fputs(REFUSAL_TEXT, stdout);
  if (entry != ConsoleMoveEntry::PLAYED) return;
  note_last_move(MoveAuthor::PLAYER);
  if (force_mode) return;
  print_side_to_move();
  console_engine_move();
}

// The words that start games, searches and the other loops.
static int session_command(const char* line) {
  if (!std::strcmp(line, "XBOARD")) {
    xboard_mode = 1;
    xboard_loop();
    quit_program();
  }
  if (!std::strcmp(line, "UCI")) uci_loop();
  if (!std::strcmp(line, "Q") || !std::strcmp(line, "QUIT") || !std::strcmp(line, "EXIT")) quit_program();
  if (!std::strcmp(line, "HELP") || !std::strcmp(line, "AYUDA"))
    print_help();
  else if (!std::strcmp(line, "TEST"))
    run_test_suite();
  else if (!std::strcmp(line, "NEW"))
    start_new_game();
  else if (!std::strcmp(line, "EDIT"))
    edit_position();
  else
    return 0;
  return 1;
}

// The words that act on the game in progress.
static int game_command(const char* line) {
  if (!std::strcmp(line, "D")) {
    print_board();
    print_side_to_move();
  } else if (!std::strcmp(line, "R")) {
    if (pos.game_ply > 1) take_back(1);
    print_side_to_move();
  } else if (!std::strcmp(line, "C")) {
    give_move_to(-pos.side_to_move);
  } else if (!std::strcmp(line, "GO")) {
    force_mode = 0;
    console_engine_move();
  } else if (!std::strcmp(line, "AUTO")) {
    force_mode = 0;
    for (int i = 0; i < 30; i++) console_engine_move();
  } else if (!std::strcmp(line, "DOS")) {
    force_mode = !force_mode;
    std::fputs(force_mode ? " Jugador-Jugador SI" : " Jugador-Jugador NO", stdout);
  } else if (!std::strcmp(line, "N")) {
    set_level();
  } else if (!std::strcmp(line, "PGN")) {
    print_pgn();
  } else {
    return 0;
  }
  return 1;
}

void console_command(char* line) {
  if (!session_command(line) && !game_command(line)) console_move(line);
}

void console_loop() {
  char line[COMMAND_BUFFER_SIZE];
  for (;;) {
    if (!read_command("Su jugada: ", line, COMMAND_BUFFER_SIZE)) {
      std::fputs(REFUSAL_TEXT, stdout);
      continue;
    }
    console_command(line);
  }
}
