#!/usr/bin/env python3
"""Drives a UCI engine with go, stop, isready, position, ponderhit and quit at
random moments, round after round, and checks what a GUI relies on: every go
gets exactly one bestmove, legal in the position it was asked for (0000 only
where there is no legal move), every isready its readyok, and the process
never hangs or dies; quit ends it promptly with status 0 or 1 (it is started
again then).

  stress_go_stop.py build/tolvanda --rounds 500 --option Threads=4
"""

import argparse
import collections
import os
import random
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chess_rules import Position  # noqa: E402
from match_io import EngineProcess, MatchFailure, option_pairs, random_opening  # noqa: E402

# A few positions beside the random openings: an ending with promotions, a
# side in check, a castling middlegame, and mate and stalemate (no legal move).
FENS = ["8/P6k/8/8/8/8/6p1/K7 w - - 0 1",
        "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",
        "r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
        "7k/5Q2/5K2/8/8/8/8/8 b - - 0 1"]


class StressFailure(Exception):
    pass


class Session:
    """One engine process and what it still owes: readyoks, and the bestmove of a go."""

    def __init__(self, command, options, traffic, timeout):
        # The engine's own complaints (a sanitizer's report) go to this one's error output.
        self.engine = EngineProcess(command, "engine", traffic, stderr=None)
        self.timeout = timeout
        self.readyoks_owed = 0
        self.searching = None  # the position of the go that has no bestmove yet
        self.figures = collections.Counter()
        self.send("uci")
        while self.line("uciok") != "uciok":
            pass
        for name, value in options:
            self.send(f"setoption name {name} value {value}")
        self.sync()

    def send(self, line):
        try:
            self.engine.send(line)
        except MatchFailure as failure:
            raise StressFailure(str(failure))

    def line(self, awaited, timeout=None):
        """The next line, read within the timeout; a bestmove or readyok is checked as it comes."""
        try:
            _, line = self.engine.read_timed_line(self.timeout if timeout is None else timeout)
        except MatchFailure as failure:
            raise StressFailure(f"while waiting for {awaited}: {failure}")
        if line is None:
            raise StressFailure(f"no {awaited} within {self.timeout:.0f} s")
        words = line.split()
        if words[:1] == ["readyok"]:
            if not self.readyoks_owed:
                raise StressFailure("readyok with no isready")
            self.readyoks_owed -= 1
        elif words[:1] == ["bestmove"]:
            self.take_best_move(words)
        return line

    def take_best_move(self, words):
        if self.searching is None:
            raise StressFailure(f"a second bestmove, or one with no go: {' '.join(words)}")
        legal = self.searching.legal_moves()
        move = words[1] if len(words) > 1 else ""
        # With no legal move: the null move, or "(none)" as Stockfish writes it.
        if move not in legal and not (move in ("0000", "(none)") and not legal):
            raise StressFailure(f"bestmove {move} is not legal in the position searched")
        self.searching = None
        self.figures["bestmoves"] += 1

    def isready(self):
        self.send("isready")
        self.readyoks_owed += 1
        self.figures["isready"] += 1

    def sync(self):
        """Every readyok owed, read."""
        self.isready()
        while self.readyoks_owed:
            self.line("readyok")

    def wait_for_best_move(self):
        started = time.monotonic()
        while self.searching is not None:
            self.line("bestmove")
        return time.monotonic() - started

    def stop(self):
        self.send("stop")
        self.figures["stops"] += 1
        if self.searching is not None:
            latency = self.wait_for_best_move()
            self.figures["longest stop ms"] = max(self.figures["longest stop ms"], round(latency * 1000))

    def quit(self):
        """Sends quit: at most the one bestmove owed may come before the process ends."""
        started = time.monotonic()
        self.send("quit")
        deadline = started + self.timeout
        try:
            while True:
                _, line = self.engine.read_timed_line(deadline - time.monotonic())
                if line is None:
                    raise StressFailure(f"still running {self.timeout:.0f} s after quit")
                if line.startswith("bestmove"):
                    self.take_best_move(line.split())
        except MatchFailure:
            pass  # the end of the output: the process is ending
        try:
            status = self.engine.finish(self.timeout)
        except MatchFailure as failure:
            raise StressFailure(str(failure))
        # 1 is this engine's normal end after quit, 0 most others'; a sanitizer's finding ends with another.
        if status not in (0, 1):
            raise StressFailure(f"exit status {status} after quit")
        self.figures["quits"] += 1
        self.figures["longest quit ms"] = max(self.figures["longest quit ms"],
                                              round((time.monotonic() - started) * 1000))


def random_position(rng):
    """(position line, Position) from a random opening or one of the fixed records."""
    if rng.random() < 0.7:
        moves = random_opening(rng, rng.randrange(0, 40))
        position = Position()
        for move in moves:
            position.play(move)
        return "position startpos" + (" moves " + " ".join(moves) if moves else ""), position
    fen = rng.choice(FENS)
    return f"position fen {fen}", Position(fen)


def random_go(rng):
    """(go line, kind) with limits of every sort; kind is how the search may end by itself."""
    kind = rng.choice(["infinite", "movetime", "depth", "clock", "ponder"])
    if kind == "infinite":
        return "go infinite", "open"
    if kind == "movetime":
        return f"go movetime {rng.randrange(1, 300)}", "ends"
    if kind == "depth":
        return f"go depth {rng.randrange(1, 7)}", "ends"
    clock = f"wtime {rng.randrange(20, 5000)} btime {rng.randrange(20, 5000)} winc {rng.choice([0, 10, 100])} binc 0"
    if kind == "ponder":
        return f"go ponder {clock}", "open"
    return f"go {clock}", "ends"


def pause(rng, longest_ms):
    time.sleep(rng.uniform(0, longest_ms) / 1000)


def play_round(session, rng, longest_pause_ms):
    """One go with random lines while it runs; returns False when the round ended in quit."""
    line, position = random_position(rng)
    session.send(line)
    go, kind = random_go(rng)
    session.send(go)
    session.searching = position
    session.figures["go"] += 1
    for _ in range(rng.randrange(0, 3)):
        pause(rng, longest_pause_ms)
        session.isready()
    pause(rng, longest_pause_ms)
    ending = rng.choice(["stop", "stop", "wait", "position", "ponderhit", "quit"])
    if ending == "quit":
        session.quit()
        return False
    if ending == "position":
        # A new position while the search runs: the answer still belongs to the old one.
        session.send(random_position(rng)[0])
        session.figures["positions while searching"] += 1
    if ending == "ponderhit" and go.startswith("go ponder"):
        session.send("ponderhit")
        session.figures["ponderhits"] += 1
        kind = "ends"
    if ending == "wait" and kind == "ends":
        session.wait_for_best_move()
    session.stop()
    if rng.random() < 0.3:
        session.stop()  # a second stop with no search running: nothing to answer
    session.sync()
    return True


def add_figures(total, session):
    for name, value in session.items():
        total[name] = max(total[name], value) if name.startswith("longest") else total[name] + value


def run_stress(command, rounds, seed=1, options=(), timeout=30, longest_pause_ms=60):
    """Plays the rounds; returns the figures, or raises StressFailure with the last traffic."""
    rng = random.Random(seed)
    traffic = collections.deque(maxlen=60)
    figures = collections.Counter()
    session = None
    try:
        for number in range(rounds):
            if session is None:
                session = Session(command, options, traffic, timeout)
            if not play_round(session, rng, longest_pause_ms):
                add_figures(figures, session.figures)
                session = None
        if session is not None:
            session.quit()
            add_figures(figures, session.figures)
    except StressFailure as failure:
        if session is not None:
            session.engine.kill()
        raise StressFailure(f"round {number + 1}: {failure}\nlast traffic:\n  " + "\n  ".join(traffic))
    figures["rounds"] = rounds
    return figures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("engine", help="the engine's command (one word, or quoted with its arguments)")
    parser.add_argument("--rounds", type=int, default=200, help="searches to start (default 200)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--option", action="append", default=[], metavar="NAME=VALUE",
                        help="sent as 'setoption name NAME value VALUE' after uciok (repeatable)")
    parser.add_argument("--timeout", type=float, default=30, help="seconds before a missing answer is a hang")
    parser.add_argument("--pause-ms", type=float, default=60, help="longest random pause between lines")
    args = parser.parse_args(argv)
    options = option_pairs(args.option)
    if options is None:
        parser.error("--option: NAME=VALUE expected")
    try:
        figures = run_stress(shlex.split(args.engine), args.rounds, args.seed, options,
                             args.timeout, args.pause_ms)
    except StressFailure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(", ".join(f"{name} {value}" for name, value in sorted(figures.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
