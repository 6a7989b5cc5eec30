"""The console dialogue through the real binary, for commands that start no
search: each input is fed whole and the output compared exactly."""

import resource
import subprocess
import unittest

from chess_rules import Position
from engine_io import (BANNER, BLACK_TO_MOVE, DIAGRAM, PROMPT, REFUSAL, WHITE_TO_MOVE, binaries, diagram,
                       run_piped, run_tests)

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
             " pgn              = print the game as PGN\n"
             "                                                 \n")


P = PROMPT
CHECK_BOTH = " Jugador-Jugador SI"

START_BOARD = ("\n"
               "8  t c a d r a c t\n"
               "7  p p p p p p p p\n"
               "6  . . . . . . . .\n"
               "5  . . . . . . . .\n"
               "4  . . . . . . . .\n"
               "3  . . . . . . . .\n"
               "2  P P P P P P P P\n"
               "1  T C A D R A C T\n"
               "   a b c d e f g h\n\n")

# After e4 a6 e5 d5 exd6 (en passant) a5 dxc7 a4 cxb8=Q.
PROMOTED_BOARD = ("\n"
                  "8  t D a d r a c t\n"
                  "7  . p . . p p p p\n"
                  "6  . . . . . . . .\n"
                  "5  . . . . . . . .\n"
                  "4  p . . . . . . .\n"
                  "3  . . . . . . . .\n"
                  "2  P P P P . P P P\n"
                  "1  T C A D R A C T\n"
                  "   a b c d e f g h\n\n")

def board(placement):
    """What D prints, from the piece placement field of a FEN record."""
    return diagram(Position(placement + " w - -").board)


START = board("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR")
E4 = board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR")
E4_E5 = board("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR")
E4_E5_D5 = board("rnbqkbnr/ppp2ppp/8/3pp3/4P3/8/PPPP1PPP/RNBQKBNR")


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
                   + START + WHITE_TO_MOVE + P + P + REFUSAL + P + REFUSAL + P)

    def test_d_prints_the_board_then_the_side_to_move(self):
        self.check(["d"], START_BOARD + WHITE_TO_MOVE + P)
        moves = ["e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "a6a5", "d6c7", "a5a4", "c7b8q"]
        self.check(["dos"] + moves + ["d"], CHECK_BOTH + P + P * len(moves) + PROMOTED_BOARD + BLACK_TO_MOVE + P)

    def test_board_helpers_draw_what_d_prints(self):
        self.assertEqual(START, START_BOARD)
        self.assertEqual(board("rQbqkbnr/1p2pppp/8/8/p7/8/PPPP1PPP/RNBQKBNR"), PROMOTED_BOARD)
        for text in (START_BOARD, PROMOTED_BOARD):
            self.assertRegex(text, "^" + DIAGRAM.pattern + "$")

    def test_quit_words_in_any_case(self):
        for word in ("q", "QUIT", "QuIt", "exit"):
            with self.subTest(word=word):
                self.check(["d", word, "d"], START + WHITE_TO_MOVE + P)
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
                   CHECK_BOTH + P + P + E4 + BLACK_TO_MOVE + P + BLACK_TO_MOVE + P + REFUSAL + P
                   + P + BLACK_TO_MOVE + P + P + P + E4_E5 + BLACK_TO_MOVE + P + P
                   + E4_E5_D5 + WHITE_TO_MOVE + P + REFUSAL + P + P + P + START + WHITE_TO_MOVE + P)

    def test_move_into_check_is_refused_after_the_check_message(self):
        self.check(["dos", "e2e4", "d7d5", "f1b5", "a7a6", "c7c6", "d"],
                   CHECK_BOTH + P + P + P + P + "\nRey negro en e8 en jaque\n" + REFUSAL + P + P
                   + board("rnbqkbnr/pp2pppp/2p5/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR") + WHITE_TO_MOVE + P)

    def test_over_long_lines_are_refused_whole(self):
        self.check(["dos",
                    "e2e4" + " " * 76,     # 80 characters: too long, not cut down to a move
                    "x" * 80 + "QUIT",     # its tail is no second command
                    "d",
                    "e2e4" + " " * 75,     # 79 characters fit: the move is played
                    "d"],
                   CHECK_BOTH + P + REFUSAL + P + REFUSAL + P + START + WHITE_TO_MOVE + P + P
                   + E4 + BLACK_TO_MOVE + P)

    def test_edit_mode_returns_to_the_prompt(self):
        self.check(["dos", "edit", "#", "Ke1", "c", "ke8", "Pa2", ".", "d", "e1d2", "a2a1q", "d"],
                   CHECK_BOTH + P + P + board("4k3/8/8/8/8/8/p7/4K3") + WHITE_TO_MOVE + P + P + P
                   + board("4k3/8/8/8/8/8/3K4/q7") + WHITE_TO_MOVE + P)


if __name__ == "__main__":
    run_tests()
