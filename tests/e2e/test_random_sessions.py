"""A bounded run of random xboard, console and UCI sessions: every answer is
the one the game model expects, and every engine move is legal."""

import unittest

from engine_io import binaries, run_tests
from random_sessions import run_sessions

ENGINE, _ = binaries()


class RandomSessions(unittest.TestCase):
    def test_sessions_answer_as_the_model_expects(self):
        figures = run_sessions(ENGINE, sessions=12, seed=20261223)
        self.assertEqual(figures["sessions"], 12)
        self.assertGreater(figures["engine moves"], 0)
        self.assertGreater(figures["takebacks"], 0)
        self.assertEqual(figures["uci sessions"], 4)
        self.assertGreater(figures["bestmoves"], 0)


if __name__ == "__main__":
    run_tests()
