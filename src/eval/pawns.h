// Pawn structure: the term of each pawn in the middlegame and in the endgame,
// recomputed from the rear pawn ranks at every full evaluation.
#pragma once

// Piece-square values, rank 8 at the top; Black reads the vertical mirror.
extern const int PAWN_PST[64];

// By file a..h.
extern const int DOUBLED_PENALTY_MIDDLE[8];
extern const int DOUBLED_PENALTY_END[8];
extern const int ISOLATED_PENALTY_MIDDLE[8];
extern const int ISOLATED_PENALTY_END[8];
extern const int BACKWARD_PENALTY[8];

// By relative rank 0..7.
extern const int DUO_BONUS[8];

// By the opponent's piece count 0..7 (more pieces read row 7) and relative rank.
extern const int PASSED_BONUS[8][8];

// King steps between two squares, from the square numbers alone.
int square_distance_fn(int a, int b);

// The term of the pawn on sq, for its own side's score. The endgame forms also
// raise unstoppable_count and lower fastest_unstoppable of the pawn's side.
int white_pawn_term_middlegame(int sq);
int black_pawn_term_middlegame(int sq);
int white_pawn_term_endgame(int sq);
int black_pawn_term_endgame(int sq);
