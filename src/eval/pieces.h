// Knight, bishop, rook and queen terms, and the piece steps that run after both
// piece lists: knight outposts, values by pawn count, rook and queen co-operation.
// Every piece term counts its piece in type_count first and returns the value
// for its own side's score.
#pragma once

// Tables by square, rank 8 at the top. Black reads the vertical mirror of the
// white tables, except for the bishop, whose black table is given in full, and
// the queen tables, which both colours read with the queen's own square.
extern const int KNIGHT_PST[64];
extern const int WHITE_BISHOP_PST[64];
extern const int BLACK_BISHOP_PST[64];
extern const int QUEEN_PST_MIDDLE[64];
extern const int QUEEN_PST_END[64];
extern const int OUTPOST_VALUE[64];
extern const int ROOK_PST[8];  // by file a..h, both colours

// By the number of squares reached.
extern const int KNIGHT_MOBILITY[9];
extern const int BISHOP_MOBILITY[14];
extern const int ROOK_MOBILITY[15];
extern const int QUEEN_MOBILITY[28];

// By king steps to the enemy king, 1..7 (slot 0 is never read).
extern const int TROPISM[8];
extern const int QUEEN_TROPISM[8];

// By the side's own pawn count 0..8.
extern const int KNIGHT_PAWN_ADJUST[9];
extern const int ROOK_PAWN_ADJUST[9];

// Knights and queens differ between the colours only by the mirror.
int knight_term_middlegame(int sq);
int knight_term_endgame(int sq);
int queen_term_middlegame(int sq);
int queen_term_endgame(int sq);

// Bishops and rooks have their own values and rules per colour.
int white_bishop_term_middlegame(int sq);
int black_bishop_term_middlegame(int sq);
int white_bishop_term_endgame(int sq);
int black_bishop_term_endgame(int sq);
int white_rook_term_middlegame(int sq);
int black_rook_term_middlegame(int sq);
int white_rook_term_endgame(int sq);
int black_rook_term_endgame(int sq);

// Outpost value of the knight of `side` on sq; reads type_count and the piece
// list of the opponent, so it runs after both lists.
int knight_outpost(int sq, int side);

// The steps after both lists, each returning the amount for `side`'s score:
// outposts of the recorded knights, knight and rook values by pawn count, and
// (middlegame only) co-operation of the recorded rooks and queen.
int knight_outposts(int side);
int pawn_count_adjust_middlegame(int side);
int pawn_count_adjust_endgame(int side);
int rook_queen_cooperation(int side);
