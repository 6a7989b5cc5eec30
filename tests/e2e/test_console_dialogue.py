"""The console dialogue through the real binary, for commands that start no
search: each input is fed whole and the output compared exactly."""

import resource
import subprocess
import unittest

from engine_io import (BANNER, BLACK_TO_MOVE, PROMPT, REFUSAL, WHITE_TO_MOVE, binaries, run_piped,
                       run_tests)

ENGINE, _ = binaries()

HELP_TEXT = ("                                                 \n"
             " q, quit, exit    = exit program\n"
             " e2e4, e7e8q      = do a move\n"
             " new              = new game\n"
             " d                = print board\n"
             " auto             = auto-play 30 move\n"
             " test             = test diverse positions 60 s, \n"
             " r                = undo a move\n"
             " c                = change color to play\n"
             " dos              = force\n"
             " go               = computer play\n"
             " n                = level (1=10s, 2=20s.. 13=ply\n"
             "                                                 \n")


P = PROMPT
CHECK_BOTH = " Jugador-Jugador SI"


class ConsoleDialogue(unittest.TestCase):
    def check(self, lines, expected):
        """The output after the banner and first prompt, for lines fed at once."""
        output, status = run_piped(ENGINE, lines)
        self.assertEqual(output, BANNER + P + expected)
        self.assertEqual(status, 1)

    def test_start_and_end_of_input(self):
        output, status = run_piped(ENGINE, [])
        self.assertTrue(output.startswith("Tolvanda 1.08b QZ BLANCAS JUEGAN \n"))
        self.assertEqual(output, BANNER + P)
        self.assertEqual(status, 1)

    def test_no_memory_for_the_hash_tables(self):
        def small_address_space():
            limit = 24 * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        done = subprocess.run([ENGINE], input=b"quit\n", capture_output=True, timeout=60,
                              preexec_fn=small_address_space)
        self.assertEqual(done.stdout.decode(), "Sin memoria suficiente para las hash.\n")
        self.assertEqual(done.returncode, 1)

    def test_help_and_switches(self):
        self.check(["help", "AYUDA", "dos", "DoS", "d", "new", "", "hello"],
                   HELP_TEXT + P + HELP_TEXT + P + CHECK_BOTH + P + " Jugador-Jugador NO" + P
                   + WHITE_TO_MOVE + P + P + REFUSAL + P + REFUSAL + P)

    def test_quit_words_in_any_case(self):
        for word in ("q", "QUIT", "QuIt", "exit"):
            with self.subTest(word=word):
                self.check(["d", word, "d"], WHITE_TO_MOVE + P)
        self.check(["quit ", " quit"], REFUSAL + P + REFUSAL + P)

    def test_level_dialogue(self):
        nivel, ply = " Nivel: ", " Ply: "
        self.check(["n", "5", "n", "13", "7", "N", "99999999999", "n", "40000", "n", "abc", "n", "-5",
                    "n", "5" + " " * 18 + "Q",     # 20 characters: refused, its tail no command
                    "n", "13", "7" + " " * 19,
                    "n", "1" * 19],
                   nivel + "Nivel= 5 segundos\n" + P + nivel + ply + P
                   + nivel + "Nivel= 2147483 segundos\n" + P + nivel + "Nivel= 40000 segundos\n" + P
                   + nivel + "Nivel= 0 segundos\n" + P
                   + nivel + "Nivel= -5 segundos\n" + P + nivel + REFUSAL + P + nivel + ply + REFUSAL + P
                   + nivel + "Nivel= 2147483 segundos\n" + P)

    def test_two_players_take_back_and_hand_over(self):
        self.check(["dos", "e2e4", "d",
                    "r",                    # one ply on the stack: nothing is taken back
                    "e2e4",                 # so it is still Black's move
                    "E7E5", "r", "e7e5", "c", "d", "d7d5", "d", "e2e3", "b1c3", "new", "d"],
                   CHECK_BOTH + P + P + BLACK_TO_MOVE + P + BLACK_TO_MOVE + P + REFUSAL + P
                   + P + BLACK_TO_MOVE + P + P + P + BLACK_TO_MOVE + P + P + WHITE_TO_MOVE + P
                   + REFUSAL + P + P + P + WHITE_TO_MOVE + P)

    def test_move_into_check_is_refused_after_the_check_message(self):
        self.check(["dos", "e2e4", "d7d5", "f1b5", "a7a6", "c7c6", "d"],
                   CHECK_BOTH + P + P + P + P + "\nRey negro en e8 en jaque\n" + REFUSAL + P + P
                   + WHITE_TO_MOVE + P)

    def test_over_long_lines_are_refused_whole(self):
        self.check(["dos",
                    "e2e4" + " " * 76,     # 80 characters: too long, not cut down to a move
                    "x" * 80 + "QUIT",     # its tail is no second command
                    "d",
                    "e2e4" + " " * 75,     # 79 characters fit: the move is played
                    "d"],
                   CHECK_BOTH + P + REFUSAL + P + REFUSAL + P + WHITE_TO_MOVE + P + P + BLACK_TO_MOVE + P)

    def test_edit_mode_returns_to_the_prompt(self):
        self.check(["dos", "edit", "#", "Ke1", "c", "ke8", "Pa2", ".", "d", "e1d2", "a2a1q", "d"],
                   CHECK_BOTH + P + P + WHITE_TO_MOVE + P + P + P + WHITE_TO_MOVE + P)


if __name__ == "__main__":
    run_tests()
