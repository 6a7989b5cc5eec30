// Static evaluation from the side to move's view, with a lazy exit and a cache.
#pragma once

extern long short_evals;
extern long full_evals;

int evaluate(int alpha, int beta);
