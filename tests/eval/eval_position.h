// Fixture for the evaluation tests: one engine start, then positions from FEN.
#pragma once

#include <gtest/gtest.h>

#include "board/position.h"
#include "eval/evaluate.h"
#include "ui/setup.h"

class EvalPosition : public ::testing::Test {
 public:
  static void SetUpTestSuite() { new_game(); }

  // Sets the position (which clears the cache) and scores it with a full
  // window, leaving the working data in e.
  int score(const char* fen) {
    setup_position(fen);
    e = EvalState{};
    return evaluate(-32000, 32000, e);
  }

  // What the last score() left: the term tests read it and set parts of it.
  EvalState e{};
};

struct FenValue {
  const char* fen;
  int value;
};
