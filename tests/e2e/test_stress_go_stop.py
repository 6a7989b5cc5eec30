"""A few rounds of go, stop, isready, position, ponderhit and quit at random
moments: one bestmove for each go, legal, a readyok for each isready, no
hang and no crash; and the checker catches an engine that answers an
illegal move."""

import os
import sys
import unittest

from engine_io import binaries, run_tests
from stress_go_stop import StressFailure, run_stress

ENGINE, _ = binaries()
SCRIPTED = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scripted_uci_engine.py")]


class StressGoStop(unittest.TestCase):
    def test_random_rounds(self):
        figures = run_stress([ENGINE], rounds=40, seed=20270104)
        self.assertEqual(figures["bestmoves"], figures["go"])
        self.assertEqual(figures["go"], 40)
        for kind in ("quits", "positions while searching", "ponderhits"):
            self.assertGreater(figures[kind], 0, kind)

    def test_random_rounds_with_four_threads(self):
        figures = run_stress([ENGINE], rounds=40, seed=20270126, options=[("Threads", "4")])
        self.assertEqual(figures["bestmoves"], figures["go"])
        self.assertGreater(figures["quits"], 0)

    def test_an_illegal_answer_is_caught(self):
        with self.assertRaisesRegex(StressFailure, "bestmove a1a8 is not legal"):
            run_stress(SCRIPTED + ["--illegal-at", "3"], rounds=10, seed=1)


if __name__ == "__main__":
    run_tests()
