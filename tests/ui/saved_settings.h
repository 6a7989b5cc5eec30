// The game settings as a test found them, to give them back after it.
#pragma once

#include "ui/game_settings.h"

// Every setting, so that a test can give them all back.
struct SavedSettings {
  int move_time, depth, to_go, limit, engine, force, xboard, test, marker;
  static SavedSettings now() {
    return {move_time_ms, max_depth, moves_to_go, move_limit_ms, engine_side, force_mode, xboard_mode, test_mode,
            new_game_marker};
  }
  void restore() const {
    move_time_ms = move_time;
    move_limit_ms = limit;
    max_depth = depth;
    moves_to_go = to_go;
    engine_side = engine;
    force_mode = force;
    xboard_mode = xboard;
    test_mode = test;
    new_game_marker = marker;
  }
};
