// Leaf count of the legal move tree: the proof that generation, make and
// unmake agree with the rules.
#pragma once

#include <cstdint>

// Counts from the current position; depth must stay below MAX_PLY.
std::uint64_t perft(int depth);
