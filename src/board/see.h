// Static exchange: what a capture wins once both sides have recaptured as long as it pays.
#pragma once

int static_exchange(int from, int to);
