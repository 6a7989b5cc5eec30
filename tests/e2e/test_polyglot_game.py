"""A whole game against Debian's fairymax with the engine in its UCI mode,
turned into an xboard engine by Debian's polyglot, at one second per move;
stops at a result or after 120 plies."""

import unittest

import xboard_match
from engine_io import binaries, run_tests

ENGINE, _ = binaries()


class GameThroughPolyglot(unittest.TestCase):
    def test_one_game(self):
        self.assertIsNotNone(xboard_match.find_fairymax(), "fairymax is missing: apt-get install fairymax")
        self.assertIsNotNone(xboard_match.find_polyglot(), "polyglot is missing: apt-get install polyglot")
        args = xboard_match.parse_arguments(["--engine", ENGINE, "--uci", "--games", "1", "--st", "1",
                                             "--max-plies", "120"])
        tally = xboard_match.run_match(args)
        self.assertEqual(sum(tally.values()), 1)


if __name__ == "__main__":
    run_tests()
