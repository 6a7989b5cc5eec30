// Is a square attacked, and did the move just made leave the mover's king attacked.
#pragma once

extern const int knight_offsets[8];

int square_attacked(int square, int side);
int king_safe_after_move();
