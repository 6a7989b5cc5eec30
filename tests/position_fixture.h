// Shared by the board, search and ui tests: a fresh game, positions from FEN
// records, the ply's lists, and a snapshot of every item of the position state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/captures.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "board/validate.h"
#include "board/position.h"

inline const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Every item of the position state but the stacks, compared whole.
using Snapshot = BoardState;
inline Snapshot take_snapshot() { return pos; }

// The counters as a count of the board would give them.
inline bool counters_match_board() {
  PerSide<int> mat{}, pawns{}, pieces{}, kings{};
  for (int sq = 21; sq <= 98; ++sq) {
    int code = pos.board[sq];
    if (code == EMPTY || code == OFF_BOARD) continue;
    Side side = side_of_code(code);
    int type = std::abs(code);
    if (type == KING) {
      kings[side] = sq;
      continue;
    }
    mat[side] += piece_value[type];
    (type == PAWN ? pawns : pieces)[side]++;
  }
  for (Side side : BOTH_SIDES)
    if (mat[side] != pos.material[side] || pawns[side] != pos.pawn_count[side] ||
        pieces[side] != pos.piece_count[side] || kings[side] != pos.king_square[side])
      return false;
  return true;
}

inline bool key_matches_scratch() {
  std::uint64_t incremental = pos.position_key;
  compute_key();
  bool same = pos.position_key == incremental;
  pos.position_key = incremental;
  return same;
}

// The broken invariant that the debug check names, or "" for a sound position.
inline std::string position_fault_text() {
  const char* fault = position_fault();
  return fault != nullptr ? fault : "";
}

inline std::string move_text(const Move& m) {
  char text[COORDINATE_TEXT_SIZE];
  return coordinate_text(m, text);
}

inline int square_of(const char* name) {
  return (name[0] - 'a' + 1) + 10 * (name[1] - '1' + 2);
}

// The squares' move counters, rank 8 first, as a FEN placement lists the squares.
inline std::string counters_text() {
  std::string text;
  for (int row = 9; row >= 2; --row) {
    for (int col = 1; col <= 8; ++col) text += static_cast<char>('0' + pos.square_move_count[row * 10 + col]);
    if (row > 2) text += '/';
  }
  return text;
}

// A capture list's scorer standing in for the search's: a plain capture scores
// from its victim's type and its attacker's coarse value, the first capture 1
// and a promotion 0, so that the scores show what the generator asked for.
struct CaptureProbe {
  MovePair first;
  static int quiet(int, int) { return 0; }
  static int capture(int, int) { return 0; }
  static int promotion(int score, int) { return score; }
  MovePair first_capture() const { return first; }
  static int first_capture_score() { return 1; }
  static int plain_capture(int victim, int attacker_value) { return 10000 * victim + attacker_value; }
  static int promotion_capture(int score) { return score; }
};

class PositionTest : public ::testing::Test {
 protected:
  void SetUp() override { new_game(); }

  static void load(const char* fen) { ASSERT_EQ(read_fen(fen), nullptr) << fen; }

  // The list of the current ply, in generation order.
  static std::vector<Move> list() {
    return {pos.move_stack + pos.first_move[pos.search_ply],
            pos.move_stack + pos.first_move[pos.search_ply + 1]};
  }
  static std::vector<Move> moves() {
    generate_moves();
    return list();
  }
  // The ply's captures and queen promotions, plain captures only of victims
  // from lowest_victim up, scored by the probe with the given first capture.
  static std::vector<Move> captures(int lowest_victim = PAWN, MovePair first = {0, 0}) {
    write_captures(CaptureProbe{first}, lowest_victim);
    return list();
  }
  static std::vector<std::string> texts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (const Move& m : moves) out.push_back(move_text(m));
    return out;
  }
  // Index in move_stack of the generated entry named "e2e4" / "e7e8q", or -1.
  static int entry(const char* text) {
    for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i)
      if (move_text(pos.move_stack[i]) == text) return i;
    return -1;
  }
  // Plays the generated move named by text (pseudo-legal, no legality test).
  static void play(const char* text) {
    generate_moves();
    int index = entry(text);
    ASSERT_GE(index, 0) << text;
    make_move(index);
  }
};
