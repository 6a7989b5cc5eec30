// The built-in test positions, searched one after another by the TEST command.
#pragma once

struct TestPosition {
  const char* label;
  const char* fen;
};

constexpr int TEST_POSITION_COUNT = 35;
extern const TestPosition test_positions[TEST_POSITION_COUNT];

void run_test_suite();
