// Captures and queen promotions for the quiescence search.
#pragma once

void generate_captures();
