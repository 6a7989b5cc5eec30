#!/usr/bin/env python3
"""Random sessions through the real binary, one command at a time: protocol
sessions as an interface sends them, each command followed by a ping whose
pong ends its answer, and console sessions on a terminal, one line typed after
each prompt.
A model of the game beside the engine knows what every command does: moves
for either side, illegal moves and unknown words, go, force, playother, white
and black, undo and remove, setboard with positions from random games (and
now and then a refused record), edit mode, new and depth limits. Every engine
move is checked against the rules model, and every answer must be the one the
model expects: nothing more, nothing less. The console sessions play moves
with and without the engine's answer, illegal moves, C, R, GO, DOS and depth
limits through the level dialogue. The UCI sessions set positions, search
with every limit and check every best move and the time it took.

Bounded run:  random_sessions.py --engine build/tolvanda --sessions 8
Long run:     random_sessions.py --engine build/tolvanda --sessions 400 --seed 7
"""

import argparse
import copy
import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chess_rules import START_FEN, Position, square_name  # noqa: E402
from engine_io import (CONSOLE_MOVE, PROMPT, PROTOCOL_MOVE, REFUSAL, Protocol, Terminal, Uci,  # noqa: E402
                       console_move_text)

CHECK_MESSAGE = re.compile(r"Rey (blanco|negro) en [a-h][1-8] en jaque")
REFUSED_RECORD = "8/8/8/8/8/8/8/8 w - - 0 1"
START_WITHOUT_RIGHTS = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"


class SessionFailure(Exception):
    pass


def fen_of(position):
    return position.fen()


def random_game_position(rng):
    """A position some random plies into a game that is not over."""
    position = Position()
    for _ in range(rng.randrange(0, 60)):
        moves = position.legal_moves()
        if not moves:
            break
        position.play(rng.choice(moves))
    return Position(fen_of(position))


class Session:
    def __init__(self, engine, rng, figures):
        self.io = Protocol(engine)
        self.rng = rng
        self.figures = figures
        self.transcript = []
        self.pings = 0
        self.position = Position()
        self.history = []  # the position before each move since the last set-up
        self.force = False
        self.engine_white = False  # after the program starts, the engine plays Black
        self.engine_side_set = True
        self.stalled = False

    # Talking to the engine.

    def send(self, *lines):
        self.transcript.extend("> " + line for line in lines)
        self.figures["lines"] += len(lines)
        self.io.send(*lines)

    def answer(self):
        """The lines up to the pong of a fresh ping."""
        self.pings += 1
        self.send(f"ping {self.pings}")
        lines = []
        while True:
            line = self.io.line(timeout=60).rstrip("\n")
            self.transcript.append("< " + line)
            if line == f"pong {self.pings}":
                return lines
            lines.append(line)

    def fail(self, why):
        raise SessionFailure(why + "\n" + "\n".join(self.transcript[-40:]))

    def expect(self, lines, expected):
        """The expected lines come first, in order; the engine's moves follow."""
        if lines[:len(expected)] != expected:
            self.fail(f"expected {expected!r}, got {lines!r}")
        self.engine_moves(lines[len(expected):])

    # The model of the game.

    def engine_to_move(self):
        return (not self.force and self.engine_side_set and self.engine_white == self.position.white_to_move
                and not self.stalled)

    def play(self, move):
        self.history.append(copy.deepcopy(self.position))
        self.position.play(move)

    def engine_moves(self, lines):
        """The engine moves while it is its turn; each move must be legal."""
        while self.engine_to_move():
            legal = self.position.legal_moves()
            if not legal:
                expected = [] if self.position.in_check() else ["1/2-1/2 {Stalemate}"]
                if lines != expected:
                    self.fail(f"no move to play: expected {expected!r}, got {lines!r}")
                self.stalled = True
                return
            if not lines:
                self.fail("the engine did not move")
            match = PROTOCOL_MOVE.fullmatch(lines[0])
            if not match or match.group(1) not in legal:
                self.fail(f"not a legal engine move: {lines[0]!r}")
            self.play(match.group(1))
            self.figures["engine moves"] += 1
            lines = lines[1:]
        if lines:
            self.fail(f"unexpected lines {lines!r}")

    def start_position(self, fen=START_FEN):
        """What a new game gives: the engine plays Black and may move."""
        self.position = Position(fen)
        self.history = []
        self.force = False
        self.engine_white = False
        self.engine_side_set = True

    def refused_setup(self, fen=START_FEN):
        """The start position, but force mode and the engine's side stay."""
        self.position = Position(fen)
        self.history = []

    def changed(self):
        self.stalled = False

    # The commands.

    def user_move(self):
        moves = self.position.legal_moves()
        if not moves:
            return self.unknown_word()
        move = self.rng.choice(moves)
        self.send(move)
        self.play(move)
        self.changed()
        self.figures["moves sent"] += 1
        self.expect(self.answer(), [])

    def illegal_move(self):
        legal = self.position.legal_moves()
        for _ in range(20):
            word = square_name(self.rng.randrange(64)) + square_name(self.rng.randrange(64))
            if not any(move.startswith(word) for move in legal):
                break
        else:
            return
        self.send(word.upper() if self.rng.random() < 0.3 else word)
        lines = self.answer()
        # A move that leaves the own king in check is named first.
        if len(lines) >= 2 and lines[0] == "" and CHECK_MESSAGE.fullmatch(lines[1]):
            lines = lines[2:]
        self.figures["refusals"] += 1
        self.expect(lines, [f"Error (unknown command): {word}"])

    def unknown_word(self):
        letters = "abcdefghijklmnopqrstuvwxyz0123456789-+*"
        word = "z" + "".join(self.rng.choice(letters) for _ in range(self.rng.randrange(0, 12)))
        self.send(word if self.rng.random() < 0.7 else word.upper())
        self.figures["refusals"] += 1
        self.expect(self.answer(), [f"Error (unknown command): {word.lower()}"])

    def go(self):
        self.send("go")
        self.force = False
        self.engine_white = self.position.white_to_move
        self.engine_side_set = True
        self.changed()
        self.expect(self.answer(), [])

    def force_mode(self):
        self.send("force")
        self.force = True
        self.engine_side_set = False
        self.changed()
        self.expect(self.answer(), [])

    def playother(self):
        self.send("playother")
        self.force = False
        self.engine_white = not self.position.white_to_move
        self.engine_side_set = True
        self.changed()
        self.expect(self.answer(), [])

    def hand_over(self):
        white = self.rng.random() < 0.5
        self.send("white" if white else "black")
        if self.position.white_to_move != white:
            self.position.white_to_move = white
            self.position.ep = None
        self.engine_white = not white
        self.engine_side_set = True
        self.changed()
        self.figures["handovers"] += 1
        self.expect(self.answer(), [])

    def take_back(self):
        plies = 1 if self.rng.random() < 0.6 else 2
        self.send("undo" if plies == 1 else "remove")
        if len(self.history) > plies:
            for _ in range(plies):
                self.position = self.history.pop()
            self.changed()
            self.figures["takebacks"] += 1
        self.expect(self.answer(), [])

    def setboard(self):
        if self.rng.random() < 0.1:
            self.send("setboard " + REFUSED_RECORD)
            self.refused_setup()
            self.changed()
            return self.expect(self.answer(), ["tellusererror Illegal position"])
        position = random_game_position(self.rng)
        self.send("setboard " + fen_of(position))
        self.position = position
        self.history = []
        self.changed()
        self.figures["setboards"] += 1
        self.expect(self.answer(), [])

    def edit(self):
        source = self.position if self.rng.random() < 0.5 else random_game_position(self.rng)
        words = ["edit", "#"]
        for white in (True, False):
            if not white:
                words.append("c")
            for square, piece in enumerate(source.board):
                if piece is not None and piece.isupper() == white:
                    letter = piece.upper() if self.rng.random() < 0.5 else piece.lower()
                    words.append(letter + square_name(square))
        words.append(".")
        self.send(*words)
        # The side to move stays through edit mode.
        mover = self.position.white_to_move
        edited = Position(fen_of(source))
        edited.white_to_move, edited.castling, edited.ep = mover, set(), None
        self.changed()
        self.figures["edits"] += 1
        if edited.attacked(edited.king_square(not mover), mover):
            self.refused_setup(START_WITHOUT_RIGHTS)
            return self.expect(self.answer(), ["ERROR, POSICION ILEGAL "])
        self.position = Position(fen_of(edited))
        self.history = []
        self.expect(self.answer(), [])

    def new_game(self):
        # A new game searches ten seconds a move again: a depth limit comes with it.
        self.send("new", f"sd {self.rng.randrange(1, 4)}")
        self.start_position()
        self.changed()
        self.expect(self.answer(), [])

    def depth_limit(self):
        self.send(f"sd {self.rng.randrange(1, 4)}")
        self.expect(self.answer(), [])

    COMMANDS = [(user_move, 30), (illegal_move, 5), (unknown_word, 3), (go, 8), (force_mode, 5),
                (playother, 3), (hand_over, 5), (take_back, 8), (setboard, 4), (edit, 3),
                (new_game, 2), (depth_limit, 2)]

    def start(self):
        self.send(f"sd {self.rng.randrange(1, 4)}")
        self.expect(self.answer(), [])

    def run(self, commands):
        try:
            self.start()
            actions, weights = zip(*self.COMMANDS)
            for _ in range(commands):
                self.rng.choices(actions, weights)[0](self)
            status, rest = self.io.quit()
            if status != 1 or rest:
                self.fail(f"quit gave status {status} and {rest!r}")
        except AssertionError as error:
            self.fail(f"the engine stopped answering: {error}")
        finally:
            self.io.close()


class ConsoleSession:
    """The console on a terminal, one line typed after each prompt: moves the
    engine answers or (two players) does not, illegal moves, C, R, GO, DOS and
    the level dialogue's depth limit."""

    def __init__(self, engine, rng, figures):
        self.terminal = Terminal(engine)
        self.rng = rng
        self.figures = figures
        self.transcript = []
        self.position = Position()
        self.history = []
        self.two_players = False

    def fail(self, why):
        raise SessionFailure(why + "\n" + "\n".join(self.transcript[-30:]))

    def answer(self, line, prompt=PROMPT):
        self.transcript.append("> " + line)
        self.figures["lines"] += 1
        self.terminal.type(line + "\n")
        output = self.terminal.expect(prompt, timeout=60)
        self.transcript.append("< " + output[-300:])
        return output

    def play(self, move):
        self.history.append(copy.deepcopy(self.position))
        self.position.play(move)

    def engine_moves(self, output):
        """One engine move for the side to move, or the end of the game."""
        announced = [console_move_text(match) for match in CONSOLE_MOVE.finditer(output)]
        legal = self.position.legal_moves()
        if not legal:
            end = "\n MATE!!...\n" if self.position.in_check() else "\n TABLAS AHOGADO!!...\n"
            if announced or end not in output:
                self.fail(f"expected {end!r} and no move")
            return
        if len(announced) != 1 or announced[0] not in legal:
            self.fail(f"expected one legal engine move, got {announced!r}")
        self.play(announced[0])
        self.figures["engine moves"] += 1

    def no_engine_move(self, output):
        if CONSOLE_MOVE.search(output):
            self.fail("the engine moved unasked")

    def depth_limit(self):
        self.answer("n", " Nivel: ")
        self.answer("13", " Ply: ")
        self.no_engine_move(self.answer(str(self.rng.randrange(1, 4))))

    def user_move(self):
        moves = self.position.legal_moves()
        if not moves:
            return self.take_back()
        move = self.rng.choice(moves)
        self.play(move)
        self.figures["moves sent"] += 1
        output = self.answer(move)
        if REFUSAL in output:
            self.fail(f"{move} refused")
        self.no_engine_move(output) if self.two_players else self.engine_moves(output)

    def illegal_move(self):
        legal = self.position.legal_moves()
        word = square_name(self.rng.randrange(64)) + square_name(self.rng.randrange(64))
        if any(move.startswith(word) for move in legal):
            return
        output = self.answer(word)
        self.figures["refusals"] += 1
        if REFUSAL not in output:
            self.fail(f"{word} taken")
        self.no_engine_move(output)

    def hand_over(self):
        self.position.white_to_move = not self.position.white_to_move
        self.position.ep = None
        self.figures["handovers"] += 1
        self.no_engine_move(self.answer("c"))

    def take_back(self):
        if len(self.history) > 1:
            self.position = self.history.pop()
            self.figures["takebacks"] += 1
        self.no_engine_move(self.answer("r"))

    def go(self):
        self.two_players = False
        self.engine_moves(self.answer("go"))

    def toggle_two_players(self):
        self.two_players = not self.two_players
        self.no_engine_move(self.answer("dos"))

    COMMANDS = [(user_move, 30), (illegal_move, 4), (hand_over, 5), (take_back, 8), (go, 8),
                (toggle_two_players, 4), (depth_limit, 2)]

    def run(self, commands):
        try:
            self.terminal.expect(PROMPT)
            self.depth_limit()
            actions, weights = zip(*self.COMMANDS)
            for _ in range(commands):
                self.rng.choices(actions, weights)[0](self)
        except AssertionError as error:
            self.fail(f"the engine stopped answering: {error}")
        finally:
            self.terminal.close()


class UciSession(Session):
    """UCI as an interface speaks it, each command followed by an isready whose
    readyok ends its answer: position lines from the start position and from
    FEN records with long move lists (now and then a refused move or record),
    go with every limit (each answered with a legal move within a bound of its
    limit), isready during searches, go infinite ended by stop, stop and
    ucinewgame when idle, lines that arrive in pieces and garbage words. The
    session's run, its lines and its failures are the xboard session's."""

    def __init__(self, engine, rng, figures):
        self.io = Uci(engine)
        self.rng = rng
        self.figures = figures
        self.transcript = []
        self.base = "startpos"
        self.moves = []
        self.position = Position()

    def write(self, text):
        """Raw text, so that a line can come in pieces."""
        self.transcript.append(f"> (piece) {text!r}")
        self.io.process.stdin.write(text.encode())

    def line(self, timeout=60):
        line = self.io.line(timeout).rstrip("\n")
        self.transcript.append("< " + line[:200])
        return line

    def answer(self):
        """The lines up to the readyok of a fresh isready."""
        self.send("isready")
        lines = []
        while (line := self.line()) != "readyok":
            lines.append(line)
        return lines

    def expect_answer(self, expected):
        lines = self.answer()
        if lines != expected:
            self.fail(f"expected {expected!r}, got {lines!r}")

    # Positions.

    def model(self):
        position = Position(START_FEN if self.base == "startpos" else self.base)
        for move in self.moves:
            position.play(move)
        return position

    def extended_moves(self, position, plies):
        moves = []
        for _ in range(plies):
            legal = position.legal_moves()
            if not legal:
                break
            move = self.rng.choice(legal)
            position.play(move)
            moves.append(move)
        return moves

    def set_position(self):
        expected = []
        roll = self.rng.random()
        if roll < 0.1:
            self.send(f"position fen {REFUSED_RECORD} moves e2e4")
            self.base, self.moves = "startpos", []
            expected.append("info string refused FEN: each side needs exactly one king; "
                            "the start position is set and no moves are played")
            self.position = self.model()
            return self.expect_answer(expected)
        if roll < 0.4:
            base, moves = fen_of(random_game_position(self.rng)), []
        elif roll < 0.7 or not self.moves:
            base, moves = "startpos", []
        else:
            # The game so far, perhaps with the last moves taken back: the line repeats it.
            base, moves = self.base, self.moves[:len(self.moves) - self.rng.randrange(0, 3)]
        self.base, self.moves = base, moves
        position = self.model()
        self.moves = moves + self.extended_moves(position, self.rng.choice([0, 1, 2, 8, 40, 150]))
        words = list(self.moves)
        if self.rng.random() < 0.15:
            legal = position.legal_moves()
            word = square_name(self.rng.randrange(64)) + square_name(self.rng.randrange(64))
            if not any(move.startswith(word) for move in legal):
                words += [word] + self.extended_moves(copy.deepcopy(position), 2)
                expected.append(f"info string refused move {word}: ")
        text = "startpos" if base == "startpos" else f"fen {base}"
        self.send(f"position {text}" + (" moves " + " ".join(words) if words else ""))
        self.position = position
        self.figures["positions"] += 1
        lines = self.answer()
        if len(lines) != len(expected) or (expected and not (
                lines[0].startswith(expected[0]) and lines[0].endswith("; the moves before it stand"))):
            self.fail(f"expected {expected!r}, got {lines!r}")

    # Searches.

    def go_words(self):
        """A go line with one kind of limit and the time its answer may take."""
        kind = self.rng.choice(["depth", "movetime", "clock", "clock", "moves"])
        if kind == "depth":
            return f"go depth {self.rng.randrange(1, 5)}", 10.0
        if kind == "movetime":
            ms = self.rng.randrange(20, 400)
            return f"go movetime {ms}", ms / 1000 + 1.5
        own = self.rng.choice([50, 300, 1000, 4000, 20000])
        inc = self.rng.choice([0, 0, 20, 100, 500])
        white = self.position.white_to_move
        words = f"go wtime {own if white else own * 2} btime {own * 2 if white else own} winc {inc} binc {inc}"
        if kind == "moves":
            words += f" movestogo {self.rng.randrange(1, 30)}"
        # Never past the clock and a second and a half, whatever the share.
        return words, (own + inc) / 1000 + 1.5

    def reply_moves(self, move):
        after = Position(self.position.fen())
        after.play(move)
        return after.legal_moves()

    def best_move(self, bound, started, ready_allowed=False):
        lines = []
        while not (line := self.line(timeout=bound + 30)).startswith("bestmove"):
            lines.append(line)
        took = time.monotonic() - started
        if took > bound:
            self.fail(f"bestmove after {took:.2f} s, bound {bound:.2f} s")
        words = line.split()
        move = words[1] if len(words) in (2, 4) else None
        legal = self.position.legal_moves()
        if (move not in legal) if legal else move != "0000":
            self.fail(f"not a legal best move: {line!r}")
        # The reply it expects, when it names one, is legal after the move.
        if len(words) != 2 and (words[2:3] != ["ponder"] or words[3] not in self.reply_moves(move)):
            self.fail(f"not a legal expected reply: {line!r}")
        for info in lines:
            if ready_allowed and info == "readyok":
                continue
            if not info.startswith("info ") or info.startswith("info string"):
                self.fail(f"unexpected line {info!r}")
        self.figures["bestmoves"] += 1
        return lines

    def go(self):
        words, bound = self.go_words()
        started = time.monotonic()
        self.send(words)
        roll = self.rng.random()
        if roll < 0.2:
            # isready during the search: answered, and the search goes on.
            self.send("isready")
            lines = self.best_move(bound, started, ready_allowed=True)
            if "readyok" not in lines and self.line() != "readyok":
                self.fail("isready during the search got no readyok")
        elif roll < 0.35:
            # A line that comes in pieces while the search runs: it waits for its end.
            self.write("isre")
            self.best_move(bound, started)
            self.figures["partial lines"] += 1
            self.write("ady\n")
            if self.line() != "readyok":
                self.fail("the line in pieces was not obeyed")
        else:
            self.best_move(bound, started)
        self.expect_answer([])

    def infinite(self):
        self.send("go infinite", "isready")
        if self.line() != "readyok":
            self.fail("isready during go infinite got no readyok")
        time.sleep(self.rng.choice([0, 0.01, 0.1]))
        started = time.monotonic()
        self.send("stop")
        self.best_move(2.0, started)
        self.expect_answer([])

    # The other words.

    def idle_word(self):
        self.send(self.rng.choice(["stop", "ponderhit", "debug on", "uci", "", "   "]))
        lines = self.answer()
        if lines and lines != ["id name Tolvanda 1.08b QZ", "id author The Tolvanda developers",
                               "option name Hash type spin default 32 min 1 max 4096",
                               "option name Clear Hash type button", "option name Ponder type check default false",
                               "option name Threads type spin default 1 min 1 max 64", "uciok"]:
            self.fail(f"unexpected {lines!r}")

    def new_game(self):
        self.send("ucinewgame")
        self.base, self.moves, self.position = "startpos", [], Position()
        self.expect_answer([])

    def garbage(self):
        letters = "abcdefghijklmnopqrstuvwxyz0123456789-+*/"
        word = "z" + "".join(self.rng.choice(letters) for _ in range(self.rng.randrange(0, 12)))
        self.send(word)
        self.figures["refusals"] += 1
        self.expect_answer([f'info string unknown command "{word}" ignored'])

    COMMANDS = [(set_position, 10), (go, 10), (infinite, 2), (idle_word, 2), (new_game, 1), (garbage, 2)]

    def start(self):
        pass


KINDS = {"xboard": Session, "console": ConsoleSession, "uci": UciSession}


def run_sessions(engine, sessions, seed, commands=(20, 80), kinds=("xboard", "console", "uci")):
    """Plays the sessions, protocol and console by turns; returns the figures,
    raises SessionFailure on the first fault."""
    rng = random.Random(seed)
    figures = dict.fromkeys(["sessions", "lines", "moves sent", "engine moves", "refusals", "handovers",
                             "takebacks", "setboards", "edits", "positions", "bestmoves", "partial lines"], 0)
    figures.update({f"{kind} sessions": 0 for kind in kinds})
    for number in range(sessions):
        kind = kinds[number % len(kinds)]
        KINDS[kind](engine, rng, figures).run(rng.randrange(*commands))
        figures["sessions"] += 1
        figures[f"{kind} sessions"] += 1
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--engine", required=True)
    parser.add_argument("--sessions", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--kinds", default="xboard,console,uci", help="the kinds of session, taken by turns")
    args = parser.parse_args()
    start = time.monotonic()
    try:
        figures = run_sessions(args.engine, args.sessions, args.seed, kinds=tuple(args.kinds.split(",")))
    except SessionFailure as failure:
        print(f"FAILED: {failure}")
        return 1
    print(", ".join(f"{name} {count}" for name, count in figures.items())
          + f", {time.monotonic() - start:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
