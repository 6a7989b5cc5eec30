// A move typed at the console: coordinates as the protocol reads them, or
// algebraic notation in English or Spanish letters.
#pragma once

enum class ConsoleMoveEntry { PLAYED, REFUSED, AMBIGUOUS };

// Plays the move the upper-cased console line names. A text that reads as
// coordinates ("E2E4", "E7E8Q") is taken as coordinates only, as the protocol
// takes it. Any other text is read as algebraic: the move is played when
// exactly one reading names a legal move; with more, "Jugada ambigua: "
// names them in coordinates and nothing is played. REFUSED prints nothing
// but the check message of a coordinate move that leaves the king attacked.
ConsoleMoveEntry enter_console_move(char* line);
