// Typed squares and moves in coordinate form.
#pragma once

int parse_square(const char* text);
// Plays a typed move (upper-cased in place) that the generator knows and that
// leaves the mover's king safe: 1 when played. When refused, *attacked_king is
// the square of the king the move would leave attacked, else 0.
int play_typed_move(char* text, int* attacked_king);
// The same, telling the console of a king left in check.
int enter_user_move(char* text);
// The entry of the generated list that is the side to move's legal move with
// these squares (a promotion makes a queen), or -1.
int legal_move_index(int from, int to);
