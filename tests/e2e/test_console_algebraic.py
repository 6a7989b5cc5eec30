"""Algebraic moves typed at the console on a terminal, one line after each
prompt, then the game as PGN, read back by the tests' own rules model and,
where it is installed, by pgn-extract: the same moves, the same last position."""

import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest

from chess_rules import START_FEN, Position, parse_square
from engine_io import BANNER, CONSOLE_MOVE, PROMPT, REFUSAL, Terminal, binaries, console_move_text, run_tests

ENGINE, _ = binaries()

ENGINE_NAME = "Tolvanda 1.08b QZ"
SPANISH_LETTERS = str.maketrans("KQRBN", "RDTAC")
AMBIGUOUS = re.compile(r"Jugada ambigua:((?: [a-h][1-8][a-h][1-8][nbrq]?)+)\n")
TAG = re.compile(r'\[(\w+) "([^"]*)"\]\n')
SEVEN_TAGS = ["Event", "Site", "Date", "Round", "White", "Black", "Result"]
EDIT_WORDS = ["edit", "#", "Ke1", "Ra1", "Pb5", "Pg6", "c", "Kh8", "Pa7", "Pc7", "Ph7", "Nb8", "."]
EDITED_FEN = "1n5k/p1p4p/6P1/1P6/8/8/8/R3K3 w - - 0 1"


def pgn_extract():
    return shutil.which("pgn-extract") or shutil.which("/usr/games/pgn-extract")


def board_fields(fen):
    """Placement, side, castling rights and en-passant square of a FEN record."""
    return fen.split()[:4]


def fen_fields(position):
    return board_fields(position.fen())


def as_typed(rng, san):
    """The SAN as a person might type it: Spanish or English letters, any case,
    with or without its check mark, castling with zeros."""
    text = san
    if rng.random() < 0.5:
        text = text.translate(SPANISH_LETTERS)
    if rng.random() < 0.3:
        text = text.rstrip("+#")
    if text.startswith("O-O") and rng.random() < 0.5:
        text = text.replace("O", "0")
    return text.lower() if rng.random() < 0.3 else text


def preferred_move(rng, position, legal):
    """Castling, promotions and captures first now and then, else any move."""
    def takes(move):
        return position.board[parse_square(move[2:4])] is not None
    special = [m for m in legal if len(m) > 4 or takes(m)
               or (position.board[parse_square(m[0:2])].upper() == "K" and abs(ord(m[0]) - ord(m[2])) == 2)]
    return rng.choice(special if special and rng.random() < 0.6 else legal)


class AlgebraicGame(unittest.TestCase):
    def setUp(self):
        self.terminal = Terminal(ENGINE)
        self.addCleanup(self.terminal.close)
        self.assertEqual(self.terminal.expect(PROMPT), BANNER + PROMPT)
        self.terminal.type("n\n")
        self.terminal.expect(" Nivel: ")
        self.terminal.type("13\n")
        self.terminal.expect(" Ply: ")
        self.assertEqual(self.terminal.answer("2"), PROMPT)

    def type_move(self, rng, position, move):
        """Types the move in algebraic form; an ambiguous text gets its coordinates."""
        typed = as_typed(rng, position.san(move))
        output = self.terminal.answer(typed)
        ambiguous = AMBIGUOUS.search(output)
        if ambiguous:
            named = ambiguous.group(1).split()
            self.assertIn(move, named, typed)
            self.assertGreater(len(named), 1)
            self.assertTrue(set(named) <= set(position.legal_moves()), named)
            self.assertEqual(output, ambiguous.group(0) + PROMPT)
            self.ambiguous += 1
            output = self.terminal.answer(move)
        self.assertNotIn(REFUSAL, output, typed)
        return output

    def play_game(self, position, rng, our_moves):
        """We play the side to move, the engine answers; the moves in coordinates."""
        played = []
        self.ambiguous = 0
        for _ in range(our_moves):
            legal = position.legal_moves()
            if not legal:
                break
            move = preferred_move(rng, position, legal)
            output = self.type_move(rng, position, move)
            position.play(move)
            played.append(move)
            if not position.legal_moves():
                break
            match = CONSOLE_MOVE.search(output)
            self.assertIsNotNone(match, output[-600:])
            reply = console_move_text(match)
            self.assertIn(reply, position.legal_moves())
            position.play(reply)
            played.append(reply)
        return played

    def read_back(self, record, start_fen, played, position, white, black):
        """The record's tags, and its moves read from its first position."""
        tags = TAG.findall(record)
        self.assertEqual([name for name, _ in tags[:7]], SEVEN_TAGS)
        values = dict(tags)
        self.assertRegex(values["Date"], r"^\d{4}\.\d\d\.\d\d$")
        self.assertEqual((values["Event"], values["Site"], values["Round"]), ("?", "?", "?"))
        self.assertEqual((values["White"], values["Black"]), (white, black))
        outcome = position.outcome() if not position.legal_moves() else None
        self.assertEqual(values["Result"], outcome[0] if outcome else "*")
        if start_fen == START_FEN:
            self.assertNotIn("SetUp", values)
        else:
            self.assertEqual((values["SetUp"], values["FEN"]), ("1", start_fen))

        movetext = record[record.index("\n\n") + 2:]
        self.assertTrue(all(len(line) <= 79 for line in movetext.splitlines()))
        tokens = movetext.split()
        self.assertEqual(tokens[-1], values["Result"])
        reader = Position(start_fen)
        number = 1
        moves = []
        for token in tokens[:-1]:
            if re.fullmatch(r"\d+\.(\.\.)?", token):
                self.assertEqual(token, f"{number}." if reader.white_to_move else f"{number}...")
                continue
            move = reader.move_of_san(token)
            self.assertIsNotNone(move, token)
            moves.append(move)
            reader.play(move)
            number += reader.white_to_move
        self.assertEqual(moves, played)
        self.assertEqual(fen_fields(reader), fen_fields(position))

        extractor = pgn_extract()
        if extractor:
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "game.pgn")
                with open(path, "w") as file:
                    file.write(record)
                done = subprocess.run([extractor, "-s", "-Wuci", "-F", path], capture_output=True, text=True,
                                      timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            final = re.search(r'\{ "([^"]+)" \}', done.stdout)
            self.assertIsNotNone(final, done.stdout)
            body = done.stdout[done.stdout.index("\n\n") + 2:final.start()]
            self.assertEqual(body.split(), played)
            self.assertEqual(board_fields(final.group(1)), fen_fields(position))

    def pgn(self):
        output = self.terminal.answer("pgn")
        self.assertTrue(output.endswith("\n\n" + PROMPT), output[-200:])
        return output[:-len(PROMPT)]

    def test_a_game_from_the_start(self):
        rng = random.Random(27)
        position = Position()
        played = self.play_game(position, rng, 45)
        self.assertGreater(len(played), 20)
        self.read_back(self.pgn(), START_FEN, played, position, "?", ENGINE_NAME)

    def test_a_game_from_an_edited_position(self):
        for word in EDIT_WORDS:
            self.terminal.type(word + "\n")
        self.terminal.expect(PROMPT)
        rng = random.Random(4)
        # A hand-over first: Black to move in the edited position, and the
        # engine plays Black.
        start_fen = EDITED_FEN.replace(" w ", " b ")
        position = Position(start_fen)
        self.assertEqual(self.terminal.answer("c"), PROMPT)
        output = self.terminal.answer("go")
        match = CONSOLE_MOVE.search(output)
        self.assertIsNotNone(match, output)
        reply = console_move_text(match)
        self.assertIn(reply, position.legal_moves())
        position.play(reply)
        played = [reply] + self.play_game(position, rng, 12)
        self.read_back(self.pgn(), start_fen, played, position, "?", ENGINE_NAME)

if __name__ == "__main__":
    run_tests()
