// Positions for the search tests: set from a FEN record with the ordering
// inputs that earlier searches left behind cleared, a depth limit and no time
// limit, and standard input replaced by an empty pipe that nobody writes to, so
// that no poll ever sees input.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "position_fixture.h"
#include "search/time_control.h"
#include "ui/setup.h"

// The write end of the pipe on standard input: what a test writes there is
// input typed during a search. It stays open, so the pipe never reaches its end.
inline int& standard_input_writer() {
  static int writer = -1;
  return writer;
}

inline void quiet_standard_input() {
  if (standard_input_writer() >= 0) return;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  dup2(ends[0], STDIN_FILENO);
  close(ends[0]);
  standard_input_writer() = ends[1];
}

inline void type_input(const char* text) {
  ASSERT_EQ(write(standard_input_writer(), text, std::strlen(text)),
            static_cast<ssize_t>(std::strlen(text)));
}

// Reads and drops whatever input is waiting, without blocking.
inline std::string drain_input() {
  std::string text;
  int flags = fcntl(STDIN_FILENO, F_GETFL);
  fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK);
  for (int c; (c = std::getchar()) != EOF;) text += static_cast<char>(c);
  std::clearerr(stdin);
  fcntl(STDIN_FILENO, F_SETFL, flags);
  return text;
}

inline void set_position(const char* fen, int depth_limit = 64) {
  static bool tables = false;
  if (!tables) {
    new_game();
    tables = true;
  }
  quiet_standard_input();
  setup_position(fen);
  hash_move = {0, 0};
  std::memset(pv_table, 0, sizeof pv_table);
  xboard_mode = 0;
  test_mode = 0;
  max_depth = depth_limit;
  move_time_ms = NO_TIME_LIMIT_MS;
  moves_to_go = 20;
  fixed_clock_ms = -1;
  // A search cut short by input leaves the stop flag set for the next caller
  // of alpha_beta; only root_search clears it.
  stop_search = 0;
}

// Index in this ply's list of the move from -> to ("e2e4"), or -1.
inline int find_move(const char* text) {
  int from = square_of(text);
  int to = square_of(text + 2);
  generate_moves();
  for (int i = first_move[search_ply]; i < first_move[search_ply + 1]; ++i)
    if (move_stack[i].from == from && move_stack[i].to == to) return i;
  return -1;
}

inline void play(const char* text) {
  int i = find_move(text);
  ASSERT_GE(i, 0) << text;
  make_move(i);
}

// The last move of the game as coordinates.
inline std::string last_move() {
  const UndoRecord& r = undo_stack[game_ply - 1];
  return move_text({r.from, r.to, r.captured, r.promotion, r.castle, r.ep_victim, 0});
}
