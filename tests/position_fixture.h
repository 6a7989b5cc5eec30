// Shared by the board and ui tests: a fresh game with empty ordering tables,
// positions from FEN records, and a snapshot of every item of the position state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "board/validate.h"
#include "board/position.h"
#include "ui/notation.h"
#include "ui/setup.h"

inline const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Snapshot {
  std::array<int, 120> cells;
  int side;
  std::array<int, 2> kings, material_of, pawns, pieces;
  std::array<unsigned char, 2> castled;
  std::array<int, 120> move_counts;
  int ep, halfmoves, game_plies, search_plies;
  std::uint64_t key;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot take_snapshot() {
  Snapshot s{};
  std::memcpy(s.cells.data(), board, sizeof board);
  s.side = side_to_move;
  for (int i = 0; i < 2; ++i) {
    s.kings[i] = king_square[i];
    s.material_of[i] = material[i];
    s.pawns[i] = pawn_count[i];
    s.pieces[i] = piece_count[i];
    s.castled[i] = has_castled[i];
  }
  std::memcpy(s.move_counts.data(), square_move_count, sizeof square_move_count);
  s.ep = ep_square;
  s.halfmoves = halfmove_clock;
  s.game_plies = game_ply;
  s.search_plies = search_ply;
  s.key = position_key;
  return s;
}

// The counters as a count of the board would give them.
inline bool counters_match_board() {
  int mat[2] = {0, 0}, pawns[2] = {0, 0}, pieces[2] = {0, 0}, kings[2] = {0, 0};
  for (int sq = 21; sq <= 98; ++sq) {
    int code = board[sq];
    if (code == EMPTY || code == OFF_BOARD) continue;
    int slot = code > 0 ? 0 : 1;
    int kind = std::abs(code);
    if (kind == KING) {
      kings[slot] = sq;
      continue;
    }
    mat[slot] += piece_value[kind];
    (kind == PAWN ? pawns : pieces)[slot]++;
  }
  for (int i = 0; i < 2; ++i)
    if (mat[i] != material[i] || pawns[i] != pawn_count[i] || pieces[i] != piece_count[i] ||
        kings[i] != king_square[i])
      return false;
  return true;
}

inline bool key_matches_scratch() {
  std::uint64_t incremental = position_key;
  compute_key();
  bool same = position_key == incremental;
  position_key = incremental;
  return same;
}

// The broken invariant that the debug check names, or "" for a sound position.
inline std::string position_fault_text() {
  const char* fault = position_fault();
  return fault != nullptr ? fault : "";
}

inline std::string move_text(const Move& m) {
  char text[6] = {};
  square_text(m.from, text);
  square_text(m.to, text + 2);
  if (m.promotion != 0) text[4] = " pnbrqk"[m.promotion];
  return text;
}

inline int square_of(const char* name) {
  return (name[0] - 'a' + 1) + 10 * (name[1] - '1' + 2);
}

class PositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    new_game();
    hash_move = {0, 0};
    std::memset(pv_table, 0, sizeof pv_table);
    std::memset(mate_killer, 0, sizeof mate_killer);
    std::memset(killer1, 0, sizeof killer1);
    std::memset(killer2, 0, sizeof killer2);
    std::memset(history, 0, sizeof history);
  }

  static void load(const char* fen) { ASSERT_EQ(try_setup_position(fen), 1) << fen; }

  // The list of the current ply, in generation order.
  static std::vector<Move> list() {
    return {move_stack + first_move[search_ply], move_stack + first_move[search_ply + 1]};
  }
  static std::vector<Move> moves() {
    generate_moves();
    return list();
  }
  static std::vector<std::string> texts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (const Move& m : moves) out.push_back(move_text(m));
    return out;
  }
  // Index in move_stack of the generated entry named "e2e4" / "e7e8q", or -1.
  static int entry(const char* text) {
    for (int i = first_move[search_ply]; i < first_move[search_ply + 1]; ++i)
      if (move_text(move_stack[i]) == text) return i;
    return -1;
  }
};
