// Non-blocking looks at standard input while the engine thinks.
#pragma once

// 1 when a whole line, or the end of input, waits (the protocols' poll).
int input_pending();
// 1 when any key waits (the console's poll).
int key_pressed();
