// The console game as a PGN record: the seven tags, SetUp and FEN for a game
// set up from a position, the moves in SAN and the result.
#pragma once

// Who made the console game's last move: the engine's name goes on its side.
enum class MoveAuthor { PLAYER, ENGINE };
void note_last_move(MoveAuthor author);

// Prints the record of the game so far. It covers the moves since the move was
// last handed to the other side (C), so that the record is a game of legal
// moves from its first position to the current one. The position is left as
// it was found.
void print_pgn();
