// Everything the search prints, in console and in protocol form.
#pragma once

// Piece letters by magnitude (index 0 a blank): console and protocol notation.
inline constexpr const char* CONSOLE_LETTERS = " PCATDR";
inline constexpr const char* PROTOCOL_LETTERS = " pnbrqk";

// Thinking line after a new best root score.
void print_thinking(int depth, int score);
// The move at that index of the move stack, in the notation of the current mode
// (the protocol's move line; in the console, no line end).
void announce_move(int index);
// Console: the root move about to be searched, overwritten by the next line.
void print_progress_line(int index);
// Console: "Mi jugada: " with the move.
void print_engine_move(int index);
// Console: the search's counters and speed.
void print_statistics();
// The side to move has no legal move.
void print_no_legal_move(int in_check);
// Console, after the engine's move: a mate it has found.
void print_mate_announcement(int best);
