// Everything the search's listeners print, in console, xboard and UCI form.
// Moves are entries of the move stack; counters and times are this search's.
#pragma once

#include "search/reporter.h"
#include "search/root.h"

// Thinking line after a new best root score; an empty line once the search is
// stopping, as the line it would print is cut short.
void print_console_thinking(const Thinking& line);
void print_protocol_thinking(const Thinking& line);
// UCI: an "info" line with a mate score in moves; nothing once the search is stopping.
void print_uci_thinking(const Thinking& line);
// Console: the root move about to be searched, overwritten by the next line.
void print_progress_line(int depth, int index);
// Console: "Mi jugada: " with the move.
void print_engine_move(int index);
// Protocol: "move " with the move, a line of its own.
void print_protocol_move(int index);
// Console: the search's counters and speed.
void print_statistics(const SearchStatistics& statistics);
// The side to move has no legal move.
void print_console_no_legal_move(bool in_check);
void print_protocol_stalemate();
// Console, after the engine's move: a mate it has found.
void print_mate_announcement(int best);
// UCI: an "info string" line with the text.
[[gnu::format(printf, 1, 2)]] void info_string(const char* format, ...);
