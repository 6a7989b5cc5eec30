"""The xboard protocol through the real binary: whole transcripts where no
search runs, and line-by-line sessions where the engine moves."""

import re
import time
import unittest

from chess_rules import Position
from engine_io import BANNER, PROMPT, Protocol, Uci, binaries, run_piped, run_tests

ENGINE, _ = binaries()

# The line end first: the prompt before "xboard" is still on its line.
FEATURES = ('\nfeature name=0 myname="Tolvanda 1.08b QZ"\n'
            "feature setboard=1 playother=1 colors=0 reuse=0\n"
            'feature analyze=0 ping=1 draw=0 variants="normal"\n'
            "feature sigint=0 sigterm=0 ics=0 done=1\n")


START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def error(word):
    return f"Error (unknown command): {word}\n"


class Transcripts(unittest.TestCase):
    def check(self, lines, expected):
        output, status = run_piped(ENGINE, ["xboard"] + lines)
        self.assertEqual(output, BANNER + PROMPT + expected)
        self.assertEqual(status, 1)

    def test_protover_gives_exactly_the_features(self):
        self.check(["protover 2"], FEATURES)

    def test_ping_quiet_words_and_errors(self):
        self.check(["ping 7", "accepted setboard", "rejected ics", "xboard", "easy", "hard", "post", "nopost",
                    "", "   ", "computer", "?", "hello", "Hello", "E2E5", "ping x", "sd", "level 40 5",
                    "ping 8", "quit", "ping 9"],
                   "pong 7\n" + error("hello") + error("hello") + error("e2e5") + error("ping") + error("sd")
                   + error("level") + "pong 8\n")

    def test_level_takes_a_fractional_increment(self):
        self.check(["level 0 0:10 0.1", "level 40 5 2.5", "level 0 1:30 .5", "level 0 0:10 0.1x",
                    "level 0 0:10 abc", "ping 1"],
                   error("level") + error("level") + "pong 1\n")

    def test_undo_and_remove_need_enough_plies(self):
        self.check(["force", "e2e4",
                    "undo", "e2e4",            # one ply: undo does nothing, e2e4 is no Black move
                    "e7e5", "undo", "e7e5",    # two plies: undo takes e7e5 back
                    "remove", "e7e5",          # two plies: remove does nothing
                    "g1f3", "remove", "e7e5",  # three plies: remove takes two back
                    "ping 1"],
                   error("e2e4") + error("e7e5") + "pong 1\n")

    def test_move_into_check_prints_the_check_message_then_the_error(self):
        self.check(["force", "e2e4", "d7d5", "f1b5", "a7a6", "c7c6", "ping 1"],
                   "\nRey negro en e8 en jaque\n" + error("a7a6") + "pong 1\n")

    def test_refused_setups_keep_force_mode(self):
        # The start position comes back, but the interface still believes in
        # force mode: the engine stays silent after the move.
        for setup in (["setboard 8/8/8/8/8/8/8/8 w - - 0 1"], ["edit", "#", "."]):
            with self.subTest(setup=setup[0]):
                refusal = "tellusererror Illegal position\n" if len(setup) == 1 else "ERROR, POSICION ILEGAL \n"
                self.check(["new", "force"] + setup + ["e2e4", "ping 1", "e7e5", "ping 2"],
                           refusal + "pong 1\npong 2\n")

    def test_edit_keeps_the_side_to_move(self):
        # The protocol's way to set up a position for Black to move.
        self.check(["new", "force", "a2a3", "edit", "#", "Ke1", "Pe2", "c", "Ke8", "Pe7", ".", "e7e5", "e2e4",
                    "ping 1"], "pong 1\n")

    def test_setboard_reads_the_record(self):
        self.check(["force", "setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", "e2e4", "e8d7", "e2e4", "ping 1"],
                   error("e2e4") + "pong 1\n")

    def test_no_move_to_play_is_reported_once(self):
        self.check(["force", "setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go", "ping 1",
                    "setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "ping 2"],
                   "1/2-1/2 {Stalemate}\npong 1\npong 2\n")

    def test_over_long_lines_are_one_unknown_command(self):
        self.check(["force",
                    "e2e4" + " " * 250,         # 254 characters and the line end fit: played
                    "e7e5" + " " * 251,         # one more: refused whole
                    "e7e5" + " " * 300 + "quit",
                    "e7e5", "ping 1"],
                   error("e7e5") + error("e7e5") + "pong 1\n")


class Sessions(unittest.TestCase):
    def setUp(self):
        self.engine = Protocol(ENGINE)
        self.addCleanup(self.engine.close)
        self.position = Position()

    def play(self, *moves):
        self.engine.send(*moves)
        for move in moves:
            self.position.play(move)

    def expect_move(self):
        move = self.engine.engine_move()
        self.assertIn(move, self.position.legal_moves())
        self.position.play(move)
        return move

    def test_new_then_a_move_gets_an_answer(self):
        self.engine.send("new", "sd 3")
        self.play("e2e4")
        self.expect_move()
        self.play("d2d4")
        self.expect_move()
        status, rest = self.engine.quit()
        self.assertEqual(status, 1)
        self.assertEqual(rest, "")

    def test_force_plays_both_sides_until_go(self):
        self.engine.send("new", "sd 2", "force")
        self.play("e2e4", "e7e5", "g1f3")
        self.engine.send("ping 4")
        self.assertEqual(self.engine.line(), "pong 4\n")
        self.engine.send("go")
        self.expect_move()
        self.play("f1c4")
        self.expect_move()

    def test_black_and_playother_choose_the_engine_side(self):
        self.engine.send("new", "sd 2", "black")
        self.position = Position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")
        self.play("e7e5")
        self.expect_move()
        self.engine.send("new", "sd 2", "force")
        self.position = Position()
        self.play("e2e4")
        self.engine.send("playother", "ping 5")
        self.assertEqual(self.engine.line(), "pong 5\n")
        self.play("e7e5")
        self.expect_move()

    def test_depth_limit_outlives_setboard(self):
        # No time limit comes with "sd": after setboard the depth still bounds the search.
        self.engine.send("force", "sd 2", "setboard " + START)
        self.engine.send("ping 1")
        self.assertEqual(self.engine.line(), "pong 1\n")
        self.engine.send("go")
        self.expect_move()

    def test_lines_written_together_stop_a_search(self):
        # The "?" comes in the same write as the go: it waits in the input
        # stream's buffer and stops the search without a time limit. The ping
        # before it does not stop the search; its pong follows the move.
        self.engine.send("force", "setboard " + START)
        self.engine.send("sd 30", "go", "ping 1", "?")
        self.expect_move()
        self.assertEqual(self.engine.line(), "pong 1\n")

    def test_question_mark_with_the_move_stops_the_search(self):
        # "?" comes in the same write as the move it answers: it waits already
        # when the search starts, and moves the engine at once.
        self.engine.send("force", "setboard " + START, "sd 40", "playother", "ping 1")
        self.assertEqual(self.engine.line(), "pong 1\n")
        self.engine.send("e2e4", "?")
        self.position.play("e2e4")
        self.expect_move()
        self.engine.send("ping 2")
        self.assertEqual(self.engine.line(), "pong 2\n")

    def test_takeback_after_the_move_was_handed_over(self):
        # Black castles, is handed the move again, and takes the castling back:
        # the rook goes home black, and the engine plays a legal Black move.
        fen = "4k2r/8/8/8/8/8/8/Q3K3 w k - 0 1"
        self.engine.send("force", "setboard " + fen, "sd 3")
        self.position = Position(fen)
        self.play("a1b1")
        self.engine.send("e8g8", "black", "undo", "go")
        self.expect_move()
        status, _ = self.engine.quit()
        self.assertEqual(status, 1)


# A thinking line, or the empty line of one that the search's stop cut short.
THINKING = re.compile(r"(\d+) -?\d+ \d+ \d+ +(.*)\n|\n")
# White's one legal move blocks the check: the engine's search of it ends at
# depth 5, the reply it expects comes from that search, and after the reply
# the engine has moves enough for a long search.
BLOCK_THE_CHECK = "k7/8/8/4b3/8/3p4/P2P4/KN6 w - - 0 1"


def uci_move_and_reply(*lines):
    """The move and expected reply of the same search in UCI, which tells the reply."""
    engine = Uci(ENGINE)
    try:
        engine.send("ucinewgame", *lines)
        _, move = engine.best_move()
        return move, engine.ponder_move
    finally:
        engine.close()


class Pondering(unittest.TestCase):
    """With "hard" the engine searches on the opponent's time, on the reply it expects."""

    def setUp(self):
        self.engine = Protocol(ENGINE)
        self.addCleanup(self.engine.close)

    def until(self, predicate):
        """Depths of the thinking lines up to the line the predicate accepts, and that line."""
        lines = self.engine.lines_until(predicate)
        for line in lines[:-1]:
            self.assertRegex(line, THINKING)
        return [int(line.split()[0]) for line in lines[:-1] if line != "\n"], lines[-1]

    def expect_move(self, move=None):
        _, line = self.until(lambda line: not THINKING.fullmatch(line))
        self.assertRegex(line, r"move \S+  \n")
        if move is not None:
            self.assertEqual(line.split()[1], move)
        self.assertIn(line.split()[1], self.position.legal_moves())
        self.position.play(line.split()[1])

    def block_the_check(self):
        """The engine's move in BLOCK_THE_CHECK on a clock, then a ponder search
        that is running; returns the expected reply."""
        move, reply = uci_move_and_reply(f"position fen {BLOCK_THE_CHECK}", "go wtime 60000 btime 60000")
        self.position = Position(BLOCK_THE_CHECK)
        self.engine.send("new", "force", "setboard " + BLOCK_THE_CHECK, "hard", "level 0 1 0", "time 6000",
                         "otim 6000", "go")
        self.expect_move(move)
        self.assertIn(reply, self.position.legal_moves())
        self.until(lambda line: True)
        return reply

    def test_a_held_ponder_search_answers_the_expected_reply_at_once(self):
        # With a depth limit the ponder search ends by itself and holds its move.
        move, reply = uci_move_and_reply("position startpos moves e2e4", "go depth 6")
        self.position = Position()
        self.position.play("e2e4")
        self.engine.send("new", "hard", "sd 6", "e2e4")
        self.expect_move(move)
        # Its first line at the depth limit; the search ends a few thousand nodes later.
        self.until(lambda line: line.startswith("6 "))
        time.sleep(0.5)
        self.engine.send("ping 2")
        self.until(lambda line: line == "pong 2\n")
        self.engine.send("time 100000", "otim 100000", "ping 3", reply)
        self.position.play(reply)
        self.assertEqual(self.engine.line(), "pong 3\n")
        # The move comes with no search of its own: no thinking line before it.
        self.assertRegex(self.engine.line(), r"move \S+  \n")

    def test_a_running_ponder_search_survives_clock_lines_and_goes_on_at_the_reply(self):
        reply = self.block_the_check()
        self.engine.send("time 5900", "otim 5900", "ping 4", "post", "computer", "rating 2000 2000")
        before, _ = self.until(lambda line: line == "pong 4\n")
        self.engine.send(reply)
        self.position.play(reply)
        after, line = self.until(lambda line: not THINKING.fullmatch(line))
        self.assertRegex(line, r"move \S+  \n")
        self.assertIn(line.split()[1], self.position.legal_moves())
        # The same search: no depth starts again.
        if before and after:
            self.assertGreaterEqual(after[0], before[-1])

    def test_another_reply_ends_the_ponder_search(self):
        reply = self.block_the_check()
        other = next(move for move in self.position.legal_moves() if move != reply)
        self.engine.send(other)
        self.position.play(other)
        # The expected reply is taken back: the move is one of the real position.
        self.expect_move()

    def test_undo_and_easy_end_the_ponder_search(self):
        self.position = Position()
        self.engine.send("new", "hard", "level 0 1 0", "time 6000", "otim 6000", "e2e4")
        self.position.play("e2e4")
        self.expect_move()
        self.until(lambda line: True)
        # The expected reply never was a game move: undo takes back the engine's own.
        self.engine.send("force", "undo", "ping 6")
        self.until(lambda line: line == "pong 6\n")
        self.position = Position()
        self.position.play("e2e4")
        self.engine.send("go")
        self.expect_move()
        self.until(lambda line: True)
        self.engine.send("easy", "ping 7")
        self.until(lambda line: line == "pong 7\n")
        # Nothing thinks now, and the next move is answered by a search of its own.
        self.engine.send("ping 8")
        self.assertEqual(self.engine.line(), "pong 8\n")
        reply = self.position.legal_moves()[0]
        self.engine.send(reply)
        self.position.play(reply)
        self.expect_move()

if __name__ == "__main__":
    run_tests()
