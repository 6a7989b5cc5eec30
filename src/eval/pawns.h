// Pawn structure: the term of each pawn in the middlegame and in the endgame,
// recomputed from the rear pawn ranks at every full evaluation.
#pragma once

// Index of sq in a 64-entry table laid out as the board looks (a8 first, h1
// last), for White, and for Black reading the vertical mirror.
inline int white_table_index(int sq) { return (9 - sq / 10) * 8 + sq % 10 - 1; }
inline int black_table_index(int sq) { return (sq / 10 - 2) * 8 + sq % 10 - 1; }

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

// Relative rank of the side's rearmost pawn on a file, 8 when it has none, and
// the relative rank, seen from the side, of the enemy's rearmost pawn on the
// file, 1 when there is none (read from rear_pawn_rank).
int own_rear_rank(int side, int file);
int enemy_rear_rank(int side, int file);

// King steps between two squares, from the square numbers alone.
int square_distance_fn(int a, int b);

// The term of the pawn on sq, for its own side's score. The endgame forms also
// raise unstoppable_count and lower fastest_unstoppable of the pawn's side.
int white_pawn_term_middlegame(int sq);
int black_pawn_term_middlegame(int sq);
int white_pawn_term_endgame(int sq);
int black_pawn_term_endgame(int sq);
