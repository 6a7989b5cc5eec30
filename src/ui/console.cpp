/*
 * Prompts for a line, upper-cases it and tries it in turn as a word that ends the console, a word
 * that starts something, a word on the running game, and last as a move. The outcome travels back
 * as a SessionEnd: GOES_ON keeps the loop prompting, and any other value ends it and reaches the
 * caller. The level dialogue reads its answers through the same reader as the main prompt and
 * leaves its result in the global settings.
 */
#include "ui/console.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "search/time_manager.h"
#include "ui/algebraic_entry.h"
#include "ui/console_engine.h"
#include "ui/diagram.h"
#include "ui/number_field.h"
#include "ui/pgn.h"
#include "ui/setup.h"
#include "ui/test_suite.h"
#include "ui/uci.h"
#include "ui/xboard.h"

// The longest level whose milliseconds still fit an int.
constexpr int MAX_LEVEL_SECONDS = INT_MAX / 1000;

// Shared by refused moves and by lines too long for their buffer, at the main prompt and in the
// level dialogue alike.
static const char* const REFUSAL_TEXT = "Jugada ilegal o Comando no reconocido\n";

LineRead read_command(const char* prompt, char* buffer, int size) {
  std::fputs(prompt, stdout);
  LineRead read = read_line(buffer, size, LineEnd::DROP);
  // A line that did not fit returns before the upper-casing, so its kept start stays as typed.
  if (read != LineRead::LINE) return read;
  // Commands and squares are compared in capitals, so "e2e4" must become "E2E4" here; digits and
  // bytes outside a to z stay as they are.
  for (int i = 0; buffer[i] != 0; i++)
    if (buffer[i] >= 'a' && buffer[i] <= 'z') buffer[i] = static_cast<char>(buffer[i] - 'a' + 'A');
  return read;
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

// One answer of the level dialogue, or the refusal of one that did not fit.
static LineRead read_level_answer(const char* prompt, char* answer) {
  LineRead read = read_command(prompt, answer, LEVEL_BUFFER_SIZE);
  if (read == LineRead::TOO_LONG) std::fputs(REFUSAL_TEXT, stdout);
  return read;
}

// A level answer that did not come ends the dialogue, and at the end of input the console.
static SessionEnd unanswered(LineRead read) {
  return read == LineRead::END_OF_INPUT ? SessionEnd::END_OF_INPUT : SessionEnd::GOES_ON;
}

// The settings are written only once the answers they need have come, so a dialogue cut short at
// either prompt leaves the level as it was.
SessionEnd set_level() {
  char answer[LEVEL_BUFFER_SIZE];
  LineRead read = read_level_answer(" Nivel: ", answer);
  if (read != LineRead::LINE) return unanswered(read);
  int n = leading_number(answer);
  if (n == 13) {
    read = read_level_answer(" Ply: ", answer);
    if (read != LineRead::LINE) return unanswered(read);
    max_depth = leading_number(answer);
    // Lifts the time per move, so that a level given in plies is not cut short by the seconds of
    // an earlier one.
    move_time_ms = NO_TIME_LIMIT_MS;
    return SessionEnd::GOES_ON;
  }
  // Both ends are clamped before the multiplication: 2147483 seconds give 2147483000 ms, which
  // still fits a 32-bit int, while one second more would overflow it.
  if (n > MAX_LEVEL_SECONDS) n = MAX_LEVEL_SECONDS;
  if (n < -MAX_LEVEL_SECONDS) n = -MAX_LEVEL_SECONDS;
  move_time_ms = n * 1000;
  std::printf("Nivel= %d segundos\n", n);
  return SessionEnd::GOES_ON;
}

// A typed move; the engine answers it unless two people are playing.
static void console_move(char* line) {
  ConsoleMoveEntry entry = enter_console_move(line);
  // An ambiguous move has already had its readings printed, so only a refused one gets this text;
  // neither leads to an engine reply.
  if (entry == ConsoleMoveEntry::REFUSED) std::fputs(REFUSAL_TEXT, stdout);
  if (entry != ConsoleMoveEntry::PLAYED) return;
  note_last_move(MoveAuthor::PLAYER);
  if (force_mode) return;
  print_side_to_move();
  console_engine_move();
}

// The words that end the console: a quit, or a protocol's loop. Returns
// GOES_ON for another word.
static SessionEnd ending_command(const char* line) {
  if (!std::strcmp(line, "XBOARD")) {
    // Set before the loop runs, because print_side_to_move goes by this flag to stay silent.
    xboard_mode = 1;
    return xboard_loop();
  }
  if (!std::strcmp(line, "UCI")) return uci_loop();
  if (!std::strcmp(line, "Q") || !std::strcmp(line, "QUIT") || !std::strcmp(line, "EXIT")) return SessionEnd::QUIT;
  return SessionEnd::GOES_ON;
}

// The words that start games, searches and edit mode.
static int game_start_command(const char* line) {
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
  // 1 means the word was obeyed and the line goes no further; 0 hands it on to game_command.
  return 1;
}

// The words that act on the game in progress; the level dialogue may meet
// the end of input.
static int game_command(const char* line, SessionEnd& end) {
  if (!std::strcmp(line, "D")) {
    print_board();
    print_side_to_move();
  } else if (!std::strcmp(line, "R")) {
    // At game_ply 1 nothing is taken back, but the side to move is still printed.
    if (pos.game_ply > 1) take_back(1);
    print_side_to_move();
  } else if (!std::strcmp(line, "C")) {
    give_move_to(-pos.side_to_move);
  } else if (!std::strcmp(line, "GO")) {
    // Leaving two-player mode also makes the engine answer the moves typed after this one, since
    // console_move stops early while force_mode is set.
    force_mode = 0;
    console_engine_move();
  } else if (!std::strcmp(line, "AUTO")) {
    force_mode = 0;
    // Each call plays at most one move, so thirty give up to fifteen a side. A key stops only the
    // search that notices it, not this loop.
    for (int i = 0; i < 30; i++) console_engine_move();
  } else if (!std::strcmp(line, "DOS")) {
    force_mode = !force_mode;
    std::fputs(force_mode ? " Jugador-Jugador SI" : " Jugador-Jugador NO", stdout);
  } else if (!std::strcmp(line, "N")) {
    // The one command here that writes end; the others leave the GOES_ON they were given.
    end = set_level();
  } else if (!std::strcmp(line, "PGN")) {
    print_pgn();
  } else {
    return 0;
  }
  return 1;
}

SessionEnd console_command(char* line) {
  SessionEnd end = ending_command(line);
  // Words are matched whole, so "D" prints the board while "D2D4" matches no command and falls
  // through to console_move. The condition can itself change end, through the level dialogue,
  // which is why end is returned after it.
  if (end == SessionEnd::GOES_ON && !game_start_command(line) && !game_command(line, end)) console_move(line);
  return end;
}

SessionEnd console_loop() {
  char line[COMMAND_BUFFER_SIZE];
  for (;;) {
    LineRead read = read_command("Su jugada: ", line, COMMAND_BUFFER_SIZE);
    if (read == LineRead::END_OF_INPUT) return SessionEnd::END_OF_INPUT;
    // The kept start of an overlong line could read as a valid command or move, so the line is
    // refused without being looked at.
    if (read == LineRead::TOO_LONG) {
      std::fputs(REFUSAL_TEXT, stdout);
      continue;
    }
    if (SessionEnd end = console_command(line); end != SessionEnd::GOES_ON) return end;
  }
}
