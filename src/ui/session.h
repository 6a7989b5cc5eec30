// What the console, xboard and UCI share: the game in progress and the moves
// played, taken back and handed over in it, the settings, the version text.
#pragma once

#include "board/position.h"
#include "search/reporter.h"
#include "search/root.h"
#include "ui/game_settings.h"

// The version text, also announced to a graphical interface.
extern const char* const VERSION_TEXT;

// What a command leaves its loop to do: go on, or end, saying why. Only main
// ends the program.
enum class SessionEnd { GOES_ON, QUIT, END_OF_INPUT };

// The start position with the settings' start values.
void start_new_game();

// Hands the move to the given side, keeping the key's side term right.
void give_move_to(Side side);
// Takes back plies of the game; the game position is the search root again.
void take_back(int plies);

// The engine's search of the game position within the settings' limits.
SearchResult search_game_position(SearchReporter& reporter);
