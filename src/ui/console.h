// The console dialogue: prompt, commands, level and help.
#pragma once

// The version text, also announced to a graphical interface.
extern const char* const VERSION_TEXT;

void print_side_to_move();
void console_loop();
