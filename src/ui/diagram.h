// The position as a console diagram.
#pragma once

// Prints the board as the console player sees it: rank 8 on top, each rank
// with its number, the file letters underneath; White in upper case, Black in
// lower case, '.' for an empty square.
void print_board();
