// Iterative deepening at the root: one call plays one engine move.
#pragma once

void root_search();
