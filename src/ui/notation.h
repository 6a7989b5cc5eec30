// Squares as text and typed moves in coordinate form.
#pragma once

char* square_text(int square, char* buffer);
int parse_square(const char* text);
int enter_user_move(char* text);
