"""The TEST command on a terminal: a key typed during the suite cuts every
search short, so all the positions run quickly, and the key is read at the
prompt afterwards."""

import re
import unittest

from engine_io import (BANNER, BLACK_TO_MOVE, CONSOLE_MOVE, DIAGRAM, PROMPT, WHITE_TO_MOVE, Terminal, binaries,
                       run_tests)

ENGINE, _ = binaries()

FIRST_LABEL = "\n\n mod-24, Tablas VZ     mov = ... Tb6!! \n"
LAST_LABEL = "\n\n pos-5,     mov = .. Ac8! \n"


class TestSuiteCommand(unittest.TestCase):
    def test_a_key_stops_every_search(self):
        terminal = Terminal(ENGINE)
        self.addCleanup(terminal.close)
        self.assertEqual(terminal.expect(PROMPT), BANNER + PROMPT)
        terminal.type("test\n")
        self.assertEqual(terminal.expect(BLACK_TO_MOVE), FIRST_LABEL + BLACK_TO_MOVE)
        terminal.type("d\n")
        output = terminal.expect(PROMPT, timeout=240)
        self.assertEqual(len(CONSOLE_MOVE.findall(output)), 35)
        self.assertIn(LAST_LABEL + BLACK_TO_MOVE, output)
        # No side-to-move line after the suite's own moves.
        self.assertEqual(output.count(" JUEGAN "), 34)
        # The key typed during the suite: D, the board after Black's move in the last position.
        self.assertRegex(terminal.expect(PROMPT), "^" + DIAGRAM.pattern + re.escape(WHITE_TO_MOVE + PROMPT) + "$")


if __name__ == "__main__":
    run_tests()
