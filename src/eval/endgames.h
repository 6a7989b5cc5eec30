// Dedicated scores for a few material configurations of the endgame. Each
// returns the final score for the side to move; all but king_pawn_king also
// store it in the evaluation cache.
#pragma once

#include "board/position.h"

int mate_bare_king();      // the weak side has only its king
int mate_bishop_knight();  // bishop and knight against a bare king
int one_piece_each();      // no pawns, one piece on each side
int king_pawn_king();      // kings and a single pawn
int bishop_pawn_king();    // bishop and pawn against a bare king
int bishop_pawn_bishop();  // bishop and pawn against bishop
int queen_pawn();          // queen against pawn

// 1 when the first piece met along some diagonal from sq is a bishop of side.
int bishop_sees(int sq, Side side);
