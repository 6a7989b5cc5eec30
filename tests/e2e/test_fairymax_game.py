"""A whole game against Debian's fairymax, relayed as a graphical interface
would, on clocks of 10 seconds plus 0.1 second a move (sent as xboard sends
it, "level 0 0:10 0.1"); stops at a result or after 120 plies."""

import unittest

import xboard_match
from engine_io import binaries, run_tests

ENGINE, _ = binaries()


class GameAgainstFairymax(unittest.TestCase):
    def test_one_game(self):
        self.assertIsNotNone(xboard_match.find_fairymax(), "fairymax is missing: apt-get install fairymax")
        args = xboard_match.parse_arguments(["--engine", ENGINE, "--games", "1", "--st", "0",
                                             "--tc", "10", "--inc", "0.1", "--max-plies", "120"])
        self.assertEqual(xboard_match.Clock(args).setup_lines(), ["level 0 0:10 0.1"])
        tally = xboard_match.run_match(args)
        self.assertEqual(sum(tally.values()), 1)


if __name__ == "__main__":
    run_tests()
