// What the fuzz targets share: a quiet engine on small tables, inputs fed to
// standard input, the invariant check after every accepted input, and shallow
// searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Every target links this file, whose LLVMFuzzerInitialize starts the engine
// once per process: its output goes to /dev/null, the hash tables are
// obtained, and only a small part of the transposition table is used, so that
// the clearing each set-up does stays cheap.

// Before each input: a new game with empty ordering tables, console mode.
void fresh_session();

// The input becomes standard input, followed by the tail (for the lines that
// nested dialogues read, so that they never meet the end of input).
void feed_standard_input(const std::uint8_t* data, std::size_t size, const std::string& tail);

// True while standard input holds another character.
bool input_left();

// Aborts, naming the broken invariant and where it was seen, when the
// position is not sound.
void check_position(const char* after);

// Plays and takes back every legal move, evaluating each position reached and
// checking it and the position left.
void exercise_position();

// The searches of the targets stop at this depth, whatever depth was set.
constexpr int FUZZ_SEARCH_DEPTH = 2;

// Runs a command whose searches stop at FUZZ_SEARCH_DEPTH, then checks the
// position. A depth that the command sets itself stays; otherwise the depth
// that was set before comes back.
void with_shallow_searches(const std::function<void()>& command, const char* name);
