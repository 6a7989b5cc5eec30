// Pawn structure: the term of each pawn in the middlegame and in the endgame,
// from the rear pawn ranks; the sums of the terms that read only pawns are
// remembered by the placement of the pawns (in the endgame with the candidates
// whose bonus reads the piece counts, counted apart).
#pragma once

#include "eval/evaluate.h"

// The relative rank, seen from the side, of the enemy's rearmost pawn on the
// file (from rear_pawn_rank); 1 when the file has no enemy pawn.
int enemy_rear_rank(const EvalState& e, Side side, int file);

// The term of the pawn on sq, for its own side's score. The endgame forms also
// raise unstoppable_count and lower fastest_unstoppable of the pawn's side.
int pawn_term_middlegame(EvalState& e, int sq, Side side);
int pawn_term_endgame(EvalState& e, int sq, Side side);

// The part of that term which reads the pieces beside the pawns, for the pawns
// left out of the pawn-structure terms, whose sums hold every pawn's shape: the
// evaluation scores these with the list. Their endgame forms change the
// unstoppable pawns as above.
int pawn_list_term_middlegame(EvalState& e, int sq, Side side);
int pawn_list_term_endgame(EvalState& e, int sq, Side side);

// Fills e.rear_pawn_rank, e.pawn_structure_terms and e.piece_dependent_pawns for the
// middlegame or the endgame terms right after the board scan: from the pawn
// cache when it holds this pawn placement for this phase, else from the pawns
// themselves; the endgame's candidate bonuses follow today's piece counts.
void score_pawn_structure(EvalState& e, int endgame);

// On by default. Off, the pawns are scored afresh in every evaluation as if
// nothing were remembered; the tests compare both ways.
extern bool pawn_cache_enabled;
