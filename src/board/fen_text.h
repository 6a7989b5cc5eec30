// The position as a FEN record, for a game record that starts from it.
#pragma once

// The longest record (placement, side, rights, en passant, counters) with room.
constexpr int FEN_TEXT_SIZE = 100;

// Castling rights are read as the move generator reads them: king and rook on
// their squares, neither square ever moved from or to. The full-move number is
// not kept by the position and is written as 1.
char* fen_text(char* buffer);
