// Search scores: mates and the bounds around them.
#pragma once

constexpr int MATE_SCORE = 32000;
// Scores at or beyond this are mates; a side mated at ply p scores
// p - (MATE_SCORE - 1), so every mate the search can see lies beyond it.
constexpr int MATE_BOUND = MATE_SCORE - 100;
// The best score a node starts from, below every score it can find.
constexpr int NO_SCORE_YET = -MATE_SCORE;

inline bool is_mate_score(int s) { return s <= -MATE_BOUND || s >= MATE_BOUND; }
