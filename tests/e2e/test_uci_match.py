"""The UCI match runner: a short game of the engine against itself, where a
Ponder request meets an engine without the option and a refused option comes
back as info string; and games against a scripted engine that ponders (hits
and misses), plays an illegal move or thinks past its clock."""

import io
import os
import sys
import unittest

import uci_match
from engine_io import binaries, run_tests

ENGINE, _ = binaries()
SCRIPTED = f"{sys.executable} {os.path.join(os.path.dirname(os.path.abspath(__file__)), 'scripted_uci_engine.py')}"


def play(first, second, *extra):
    args = uci_match.parse_arguments(["--first", first, "--second", second, "--games", "1", *extra])
    output = io.StringIO()
    records = uci_match.run_match(args, output)
    faults = uci_match.report(records, output)
    return records[0], faults, output.getvalue()


class UciMatch(unittest.TestCase):
    def test_a_short_game_of_the_engine_against_itself(self):
        record, faults, output = play(ENGINE, ENGINE, "--tc", "2", "--inc", "0.05", "--max-plies", "20",
                                      "--first-ponder", "--second-option", "Hash=16")
        self.assertEqual(faults, 0, output)
        self.assertNotIn("failure", record)
        self.assertIn("second said or was told: info string Hash 16 MiB: 599186 entries", output)
        figures = record["engines"]["first"]["figures"]
        self.assertGreater(figures.get("ponder searches", 0), 0)
        self.assertNotIn("answered go ponder before ponderhit or stop", output)
        self.assertRegex(record["line"], r"adjudicated a draw after 20 plies|mates|Stalemate|repetition")

    def test_pondering_hits_and_misses(self):
        # Each side plays the first legal move and expects the first reply, but
        # the last one after every third ply: those ponder searches are stopped.
        # The rook shuffle repeats at the 14th ply, while the first engine ponders.
        record, faults, output = play(SCRIPTED, SCRIPTED, "--first-ponder", "--second-ponder", "--max-plies", "24",
                                      "--tc", "5", "--inc", "0")
        self.assertEqual(faults, 0, output)
        self.assertIn("{Threefold repetition} 14 plies", record["line"])
        for label, hits, searches in (("first", 4, 7), ("second", 4, 6)):
            figures = record["engines"][label]["figures"]
            self.assertEqual(figures["moves"], 7)
            self.assertEqual((figures["ponder hits"], figures["ponder searches"]), (hits, searches), label)
        self.assertIn("ponder hits 4/7 (57.1 %)", output)

    def test_faults_lose_the_game_and_are_counted(self):
        cases = [(["--first", f"{SCRIPTED} --illegal-at 3"], "illegal moves", "played the illegal move"),
                 (["--first", f"{SCRIPTED} --sleep-ms 400", "--tc", "1"], "time losses", "first: lost on time"),
                 (["--first", "/bin/true"], "crashes", "first (is gone|ended its output)")]
        for extra, kind, reason in cases:
            with self.subTest(kind=kind):
                record, faults, output = play(SCRIPTED, SCRIPTED, "--inc", "0", *extra)
                self.assertEqual(faults, 1, output)
                self.assertEqual(record["engines"]["first"]["figures"][kind], 1)
                self.assertRegex(record["line"], reason)
                self.assertEqual(record["points"], 0.0)

    def test_elo_interval_from_the_games(self):
        score, difference, low, high = uci_match.elo_interval([1, 1, 1, 0.5, 0.5, 0, 1, 0.5])
        self.assertAlmostEqual(score, 0.6875)
        self.assertAlmostEqual(difference, 137.0, delta=0.1)
        # Standard error sqrt((0.59375 - 0.6875 ** 2) / 8) = 0.12303: the score runs
        # from 0.44636 to 0.92864.
        self.assertAlmostEqual(low, -37.4, delta=0.1)
        self.assertAlmostEqual(high, 445.8, delta=0.1)
        self.assertEqual(uci_match.elo_interval([0.5, 0.5])[1:], (0.0, 0.0, 0.0))


if __name__ == "__main__":
    run_tests()
