// Captures and queen promotions for the quiescence search.
#pragma once

#include "board/movegen.h"

void generate_captures(const MoveOrdering& order);
