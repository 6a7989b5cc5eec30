// King safety, castling and development terms.
#pragma once

#include "eval/evaluate.h"

// Development, castling and centre-pawn terms of the side; also sets its
// development_count.
int opening_terms(EvalState& e, Side side);

// Pawn cover, near enemy pawns, pawn storm and open files around the side's
// king, scaled by the enemy's non-pawn material.
int king_shelter(const EvalState& e, Side side);
// Both sides' shelters, the same values, from a cache of what they read
// besides the enemy's material when it holds them.
PerSide<int> king_shelters(const EvalState& e);

// The term of the king standing on sq, for its own side.
int king_term_middlegame(int sq);
int king_term_endgame(int sq);
