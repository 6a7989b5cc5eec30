#!/usr/bin/env python3
"""Plays games between two xboard engines as a graphical interface would:
it starts both, relays each move to the other side, keeps the clocks when
asked to, referees the rules, and stops a game at mate, a draw, an announced
result or a ply limit. Any illegal move, refused move, crash or silence is a
failure.

One game:   xboard_match.py --engine build/tolvanda --games 1 --st 1
A match:    xboard_match.py --engine build/tolvanda --games 20 --st 1 --opening-plies 4
Over UCI:   xboard_match.py --engine build/tolvanda --uci ...   (through Debian's polyglot)
Pondering:  xboard_match.py --engine build/tolvanda --ponder ...  (tolvanda gets "hard")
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
from match_io import EngineProcess, MatchFailure, add_opening_arguments, find_game, random_opening  # noqa: E402

RESULTS = ("1-0", "0-1", "1/2-1/2")


def find_fairymax():
    return find_game("fairymax")


def find_polyglot():
    return find_game("polyglot")


def engine_command(args):
    """Tolvanda as an xboard engine: itself, or in its UCI mode behind polyglot."""
    if not args.uci:
        return [args.engine]
    return [find_polyglot(), "-noini", "-ec", os.path.abspath(args.engine), "-log", "false"]


class Engine(EngineProcess):
    def __init__(self, command, name, traffic):
        super().__init__(command, name, traffic)
        self.features = {}
        self.playing = False

    def handshake(self):
        self.send("xboard")
        self.send("protover 2")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            line = self.read_line(deadline - time.monotonic())
            if line is None:
                break
            if not line.startswith("feature "):
                continue
            for name, value in parse_features(line[len("feature "):]):
                self.features[name] = value
                self.send(f"accepted {name}")
            if self.features.get("done") == "1":
                return
        raise MatchFailure(f"{self.name} did not finish its feature list")

    def send_move(self, move):
        self.send(f"usermove {move}" if self.features.get("usermove") == "1" else move)

    def sync(self, number):
        if self.features.get("ping") != "1":
            return
        self.send(f"ping {number}")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            line = self.read_line(deadline - time.monotonic())
            if line == f"pong {number}":
                return
            if line is not None:
                check_complaint(self, line)
        raise MatchFailure(f"{self.name} did not answer ping {number}")

    def close(self):
        try:
            self.send("quit")
        except MatchFailure:
            pass
        self.finish()


def parse_features(text):
    """Pairs of name and value from the text of a feature line."""
    pairs = []
    while text.strip():
        text = text.strip()
        name, _, text = text.partition("=")
        if text.startswith('"'):
            value, _, text = text[1:].partition('"')
        else:
            value, _, text = text.partition(" ")
        pairs.append((name, value))
    return pairs


def check_complaint(engine, line):
    if line.startswith("Illegal move") or line.startswith("Error"):
        raise MatchFailure(f"{engine.name} refused: {line}")


class Clock:
    """Fixed time per move (st), or a real clock with an increment (level)."""

    def __init__(self, args):
        self.st = args.st
        self.left_ms = {True: args.tc * 1000, False: args.tc * 1000}
        self.inc_ms = round(args.inc * 1000)
        self.inc = args.inc
        self.tc = args.tc

    def setup_lines(self):
        if self.st:
            return [f"st {self.st}"]
        minutes, seconds = divmod(self.tc, 60)
        # As xboard writes it: "level 0 0:10 0.1", "level 0 1:00 1".
        return [f"level 0 {minutes}:{seconds:02d} {self.inc:g}"]

    def before_move(self, engine, white):
        if not self.st:
            engine.send(f"time {max(self.left_ms[white] // 10, 0)}")
            engine.send(f"otim {max(self.left_ms[not white] // 10, 0)}")

    def after_move(self, white, used_ms):
        """False when the flag fell."""
        if self.st:
            return True
        self.left_ms[white] -= used_ms
        if self.left_ms[white] < 0:
            return False
        self.left_ms[white] += self.inc_ms
        return True

    def patience(self, white):
        """Seconds to wait for a move before calling the engine hung."""
        if self.st:
            return 4 * self.st + 10
        return self.left_ms[white] / 1000 + 10


def wait_for_move(engine, position, patience):
    deadline = time.monotonic() + patience
    while True:
        line = engine.read_line(deadline - time.monotonic())
        if line is None:
            raise MatchFailure(f"{engine.name} gave no move within {patience:.0f} s")
        check_complaint(engine, line)
        words = line.split()
        if not words:
            continue
        if words[0] == "move" and len(words) > 1:
            if words[1] not in position.legal_moves():
                raise MatchFailure(f"{engine.name} played the illegal move {words[1]}")
            return words[1], None
        if words[0] in RESULTS:
            return None, (words[0], line[len(words[0]):].strip() + f" (claimed by {engine.name})")
        if words[0] == "resign":
            return None, ("0-1" if position.white_to_move else "1-0", f"{engine.name} resigns")


class Timing:
    """Tolvanda's thinking times and the least it had left on its clock after a move."""

    def __init__(self):
        self.longest_ms = 0
        self.lowest_left_ms = None
        self.moves = 0

    def record(self, used_ms, left_ms):
        self.moves += 1
        self.longest_ms = max(self.longest_ms, used_ms)
        if left_ms is not None and (self.lowest_left_ms is None or left_ms < self.lowest_left_ms):
            self.lowest_left_ms = left_ms

    def add(self, other):
        self.moves += other.moves
        self.longest_ms = max(self.longest_ms, other.longest_ms)
        if other.lowest_left_ms is not None and (self.lowest_left_ms is None or other.lowest_left_ms < self.lowest_left_ms):
            self.lowest_left_ms = other.lowest_left_ms

    def text(self):
        left = "-" if self.lowest_left_ms is None else f"{self.lowest_left_ms} ms"
        return f"{self.moves} moves, longest think {self.longest_ms} ms, lowest time left {left}"


def play_game(white, black, opening, args, moves, timing):
    """Plays the game, adding its moves to the list and tolvanda's times to
    timing; returns (result, reason)."""
    clock = Clock(args)
    position = Position()
    engines = {True: white, False: black}
    for engine in (white, black):
        engine.send("new")
        engine.send("hard" if args.ponder and engine.name == "tolvanda" else "easy")
        for line in clock.setup_lines():
            engine.send(line)
        engine.send("force")
        engine.playing = False
    for move in opening:
        for engine in (white, black):
            engine.send_move(move)
        position.play(move)
        moves.append(move)
    for number, engine in enumerate((white, black), 1):
        engine.sync(number)
    last_move = None
    while True:
        outcome = position.outcome()
        if outcome:
            return outcome[0], outcome[1]
        if args.max_plies and len(moves) >= args.max_plies:
            return "*", f"stopped after {len(moves)} plies"
        side = position.white_to_move
        engine = engines[side]
        clock.before_move(engine, side)
        if last_move:
            engine.send_move(last_move)
        if not engine.playing:
            engine.send("go")
            engine.playing = True
        started = time.monotonic()
        move, claim = wait_for_move(engine, position, clock.patience(side))
        if claim:
            return claim[0], claim[1]
        used_ms = int((time.monotonic() - started) * 1000)
        on_time = clock.after_move(side, used_ms)
        if engine.name == "tolvanda":
            timing.record(used_ms, None if clock.st else clock.left_ms[side] - (clock.inc_ms if on_time else 0))
        if not on_time:
            return ("0-1" if side else "1-0"), f"{engine.name} lost on time"
        position.play(move)
        moves.append(move)
        last_move = move


def run_match(args, timing=None):
    """Plays the games; returns the engine's score and the number of games played,
    and keeps tolvanda's times of every game in timing when one is given."""
    timing = timing or Timing()
    rng = random.Random(args.seed)
    tally = collections.Counter()
    for game in range(args.games):
        if game % 2 == 0:
            opening = random_opening(rng, args.opening_plies)
        engine_white = game % 2 == 0
        traffic = collections.deque(maxlen=60)
        engine = Engine(engine_command(args), "tolvanda", traffic)
        opponent = Engine(shlex.split(args.opponent), os.path.basename(shlex.split(args.opponent)[0]), traffic)
        white, black = (engine, opponent) if engine_white else (opponent, engine)
        moves = []
        try:
            for side in (white, black):
                side.handshake()
            game_timing = Timing()
            result, reason = play_game(white, black, opening, args, moves, game_timing)
            timing.add(game_timing)
            for side in (white, black):
                side.send(f"result {result} {{{reason}}}")
        except MatchFailure as failure:
            print(f"game {game + 1}: FAILED: {failure}\nmoves: {' '.join(moves)}", file=sys.stderr)
            print("last traffic:\n  " + "\n  ".join(traffic), file=sys.stderr)
            for side in (white, black):
                side.kill()
            raise
        for side in (white, black):
            side.close()
        if result == "*":
            outcome = "unfinished"
        elif result == "1/2-1/2":
            outcome = "draw"
        else:
            outcome = "win" if (result == "1-0") == engine_white else "loss"
        tally[outcome] += 1
        print(f"game {game + 1}: {white.name} - {black.name} {result} {{{reason}}} {len(moves)} plies; "
              f"tolvanda {game_timing.text()}: {' '.join(moves)}", flush=True)
        if args.verbose:
            print("\n".join(traffic), file=sys.stderr)
    return tally


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True, help="the tolvanda binary")
    parser.add_argument("--opponent", default=find_fairymax(), help="the opponent's command (default: fairymax)")
    parser.add_argument("--games", type=int, default=20, help="games to play, colours alternating (default 20)")
    parser.add_argument("--st", type=int, default=1, help="fixed seconds per move; 0 to use --tc and --inc")
    parser.add_argument("--tc", type=int, default=60, help="seconds on each clock when --st is 0")
    parser.add_argument("--inc", type=float, default=0, help="increment in seconds when --st is 0, e.g. 0.1")
    parser.add_argument("--max-plies", type=int, default=0, help="stop a game after this many plies (0: never)")
    add_opening_arguments(parser)
    parser.add_argument("--uci", action="store_true", help="talk to the engine over UCI, through polyglot")
    parser.add_argument("--ponder", action="store_true", help="let tolvanda think on the opponent's time")
    parser.add_argument("--verbose", action="store_true", help="print each game's last traffic")
    args = parser.parse_args(argv)
    if not args.opponent:
        parser.error("no opponent: install fairymax or give --opponent")
    if args.uci and not find_polyglot():
        parser.error("no polyglot for --uci: install polyglot")
    return args


def main(argv):
    args = parse_arguments(argv)
    timing = Timing()
    try:
        tally = run_match(args, timing)
    except MatchFailure:
        return 1
    print(f"tolvanda: {tally['win']} won, {tally['loss']} lost, {tally['draw']} drawn, "
          f"{tally['unfinished']} unfinished; score {tally['win'] + tally['draw'] / 2}/{sum(tally.values())}; "
          f"{timing.text()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
