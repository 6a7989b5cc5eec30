"""The engine's own moves in the console, typed one line after each prompt
on a terminal, as a person plays."""

import re
import time
import unittest

from chess_rules import Position
from engine_io import (BANNER, BLACK_TO_MOVE, CONSOLE_MOVE, PROMPT, WHITE_TO_MOVE, Terminal, binaries,
                       console_move_text, diagram, run_tests)

ENGINE, _ = binaries()

STATISTICS = re.compile(r"\n H-Almacenadas = +\d+, H-probadas = +\d+,   H-exito = +\d+\n"
                        r" nodos = \d+, q-nodos = \d+   total nodos = \d+ \n"
                        r" Evaluaciones cortas = \d+,  Evaluaciones completas = \d+\n"
                        r" nulos probados = \d+, nulos exitos = \d+  \n"
                        r"( Crono = \d+seg, Pos/Seg = \d+\n)?")


class ConsoleEngine(unittest.TestCase):
    def setUp(self):
        self.terminal = Terminal(ENGINE)
        self.addCleanup(self.terminal.close)
        self.assertEqual(self.terminal.expect(PROMPT), BANNER + PROMPT)
        self.position = Position()

    def depth(self, plies, terminal=None):
        """Level 13: a depth limit and no time limit."""
        terminal = terminal or self.terminal
        terminal.type("n\n")
        terminal.expect(" Nivel: ")
        terminal.type("13\n")
        terminal.expect(" Ply: ")
        self.assertEqual(terminal.answer(str(plies)), PROMPT)

    def engine_reply(self, output, side_after):
        """Checks one engine move in the output and plays it on the referee's board."""
        match = CONSOLE_MOVE.search(output)
        self.assertIsNotNone(match, output[-600:])
        move = console_move_text(match)
        self.assertIn(move, self.position.legal_moves())
        self.position.play(move)
        after = output[match.end():]
        statistics = STATISTICS.match(after)
        self.assertIsNotNone(statistics, after[:400])
        self.assertEqual(after[statistics.end():], side_after + PROMPT)
        return move

    def test_engine_answers_a_move_and_go_plays_for_the_side_to_move(self):
        self.depth(3)
        output = self.terminal.answer("e2e4")
        self.position.play("e2e4")
        self.assertTrue(output.startswith(BLACK_TO_MOVE + " Ply ( 1)  Analizando..(1) "), output[:200])
        first = self.engine_reply(output, WHITE_TO_MOVE)
        self.engine_reply(self.terminal.answer("go"), BLACK_TO_MOVE)
        self.engine_reply(self.terminal.answer("go"), WHITE_TO_MOVE)
        # The same depth-limited search of the same game gives the same move.
        again = Terminal(ENGINE)
        self.addCleanup(again.close)
        again.expect(PROMPT)
        self.depth(3, again)
        self.assertEqual(console_move_text(CONSOLE_MOVE.search(again.answer("e2e4"))), first)

    def test_auto_plays_thirty_moves_at_a_short_level(self):
        self.terminal.type("n\n")
        self.terminal.expect(" Nivel: ")
        self.assertEqual(self.terminal.answer("1"), "Nivel= 1 segundos\n" + PROMPT)
        output = self.terminal.answer("auto", timeout=150)
        self.assertEqual(output.count(PROMPT), 1)
        announced = [console_move_text(match) for match in CONSOLE_MOVE.finditer(output)]
        ends = output.count("\n MATE!!...\n") + output.count("\n TABLAS AHOGADO!!...\n")
        self.assertEqual(len(announced) + ends, 30)
        for move in announced:
            self.assertIn(move, self.position.legal_moves())
            self.position.play(move)

    def test_keystroke_ends_a_search_and_is_read_at_the_prompt(self):
        self.depth(40)
        self.terminal.type("go\n")
        time.sleep(1.5)
        self.terminal.type("d\n")
        output = self.terminal.expect(PROMPT, timeout=20)
        self.engine_reply(output, BLACK_TO_MOVE)
        self.assertEqual(self.terminal.expect(PROMPT), diagram(self.position.board) + BLACK_TO_MOVE + PROMPT)


if __name__ == "__main__":
    run_tests()
