// Non-blocking looks at standard input while the engine thinks.
#pragma once

int input_pending();
int key_pressed();
