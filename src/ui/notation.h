// Typed squares and moves in coordinate form.
#pragma once

int parse_square(const char* text);
int enter_user_move(char* text);
