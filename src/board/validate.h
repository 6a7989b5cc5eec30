// A debug check of the game position's invariants, for the unit tests and the
// fuzz targets: everything the generators and the evaluation take for granted.
#pragma once

// Nullptr while the position is sound, else a short text naming the first
// broken invariant: the board's border and piece codes, one king a side on its
// king square, material, pawn and piece counts as a count of the board gives
// them, at most MAX_PAWNS pawns and MAX_PIECES pieces a side and no pawn on a back
// rank, an en-passant square on the third or sixth rank, and the key as it is
// computed from scratch. The game history is checked too: every move on the
// undo stack is taken back in turn, its piece must belong to the mover its
// record names, each position before a move must pass the same checks with the
// key its record kept, and the position is then put back exactly as it was.
const char* position_fault();
