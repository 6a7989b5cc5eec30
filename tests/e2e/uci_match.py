#!/usr/bin/env python3
"""Plays games between two UCI engines as a match runner does: it starts both,
sets their options, keeps the clocks itself (sudden death with an increment),
lets an engine ponder as graphical interfaces do, referees every move and
adjudicates the end of a game. A new pair of processes plays each game.

Self-play, pondering against not:
  uci_match.py --first build/tolvanda --second build/tolvanda --first-ponder \\
      --tc 10 --inc 0.1 --games 100 --opening-plies 8 --concurrency 6
Against Stockfish held back:
  uci_match.py --first build/tolvanda --second /usr/games/stockfish \\
      --second-option UCI_LimitStrength=true --second-option UCI_Elo=2000 ...

At the end: the score of the first engine, its Elo difference with a 95 %
interval, and per engine the faults (time losses, illegal moves, crashes,
hangs, protocol errors), the lowest time left, the longest think and the
ponder hits. The exit status is 1 after any fault.
"""

import argparse
import collections
import concurrent.futures
import math
import os
import random
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chess_rules import Position  # noqa: E402
from match_io import EngineProcess, MatchFailure, add_opening_arguments, option_pairs, random_opening  # noqa: E402

LABELS = ("first", "second")
FAULTS = ("time losses", "illegal moves", "crashes", "hangs", "protocol errors")
HANDSHAKE_SECONDS = 10


class Fault(Exception):
    """An engine's fault: the game is lost by that engine."""

    def __init__(self, engine, kind, message):
        super().__init__(f"{engine.label}: {message}")
        self.engine = engine
        self.kind = kind


class UciEngine(EngineProcess):
    def __init__(self, command, label, traffic, epoch):
        super().__init__(command, label, traffic, epoch)
        self.label = label
        self.id_name = None
        self.option_names = set()
        self.notes = []  # what the engine said about its options, and what was made of them
        self.ponders = False
        self.expected_reply = None  # the reply a ponder search runs on
        self.figures = collections.Counter()
        self.lowest_left_ms = None
        self.longest_think_ms = 0

    def send(self, line):
        try:
            super().send(line)
        except MatchFailure as failure:
            raise Fault(self, "crashes", str(failure))

    def read_timed_line(self, timeout, others=()):
        try:
            return super().read_timed_line(timeout, others)
        except MatchFailure as failure:
            raise Fault(self, "crashes", str(failure))

    def wait_for(self, word, timeout, others=()):
        """The lines up to and including the first that starts with the word."""
        deadline = time.monotonic() + timeout
        lines = []
        while True:
            arrival, line = self.read_timed_line(deadline - time.monotonic(), others)
            if line is None:
                raise Fault(self, "hangs", f"no {word} within {timeout:.0f} s")
            lines.append((arrival, line))
            if line.split()[:1] == [word]:
                return lines

    def handshake(self, options, ponder_wanted):
        self.send("uci")
        for _, line in self.wait_for("uciok", HANDSHAKE_SECONDS):
            words = line.split()
            if words[:2] == ["id", "name"]:
                self.id_name = line.split(None, 2)[2] if len(words) > 2 else ""
            elif words[:2] == ["option", "name"] and "type" in words:
                self.option_names.add(" ".join(words[2:words.index("type")]).lower())
        for name, value in options:
            self.send(f"setoption name {name} value {value}")
        if ponder_wanted:
            if "ponder" in self.option_names:
                self.send("setoption name Ponder value true")
                self.ponders = True
            else:
                self.notes.append("no Ponder option: not pondered")
        self.sync()

    def sync(self):
        self.send("isready")
        for _, line in self.wait_for("readyok", HANDSHAKE_SECONDS):
            if line.startswith("info string"):
                self.notes.append(line)
            elif line.startswith("bestmove"):
                raise Fault(self, "protocol errors", f"bestmove with no search running: {line}")

    def best_move(self, timeout, others):
        """(arrival, move, ponder move or None) of the next bestmove line."""
        arrival, line = self.wait_for("bestmove", timeout, others)[-1]
        words = line.split()
        if len(words) < 2:
            raise Fault(self, "protocol errors", f"a bestmove line without a move: {line!r}")
        ponder = words[3] if len(words) >= 4 and words[2] == "ponder" else None
        return arrival, words[1], ponder

    def close(self):
        self.send("quit")
        try:
            self.finish()
        except MatchFailure as failure:
            raise Fault(self, "hangs" if "quit" in str(failure) else "crashes", str(failure))


class Clocks:
    """Both clocks in milliseconds: each loses the think time and gains the increment."""

    def __init__(self, args):
        self.left_ms = {True: args.tc * 1000, False: args.tc * 1000}
        self.inc_ms = args.inc * 1000

    def go_words(self):
        return (f"wtime {max(int(self.left_ms[True]), 1)} btime {max(int(self.left_ms[False]), 1)} "
                f"winc {int(self.inc_ms)} binc {int(self.inc_ms)}")

    def patience(self, white, grace):
        return self.left_ms[white] / 1000 + grace

    def charge(self, engine, white, used_ms):
        """Takes the think time off the clock; False when the flag fell first."""
        self.left_ms[white] -= used_ms
        left = self.left_ms[white]
        engine.longest_think_ms = max(engine.longest_think_ms, used_ms)
        engine.lowest_left_ms = left if engine.lowest_left_ms is None else min(engine.lowest_left_ms, left)
        if left < 0:
            return False
        self.left_ms[white] += self.inc_ms
        return True


def position_command(moves):
    return "position startpos" + (" moves " + " ".join(moves) if moves else "")


def end_ponder_search(engine, others, grace):
    """Stops a ponder search whose expected reply did not come and drops its answer."""
    stopped = time.monotonic()
    engine.send("stop")
    arrival, _, _ = engine.best_move(grace, others)
    if arrival < stopped:
        engine.figures["protocol errors"] += 1
        engine.notes.append("answered go ponder before ponderhit or stop")
    engine.expected_reply = None


def start_think(engine, others, moves, clocks, last_move, grace):
    """Sends what starts the engine's think on the game's position; the time its clock runs from."""
    if engine.expected_reply is not None:
        if engine.expected_reply == last_move:
            engine.figures["ponder hits"] += 1
            engine.expected_reply = None
            started = time.monotonic()
            engine.send("ponderhit")
            return started
        end_ponder_search(engine, others, grace)
    engine.send(position_command(moves))
    engine.send("go " + clocks.go_words())
    return time.monotonic()


def start_ponder(engine, position, moves, clocks, reply):
    """After the engine's move: a ponder search on the reply it expects, as interfaces do."""
    if reply not in position.legal_moves():
        raise Fault(engine, "illegal moves", f"expects the illegal reply {reply} after {moves[-1]}")
    engine.expected_reply = reply
    engine.figures["ponder searches"] += 1
    engine.send(position_command(moves + [reply]))
    engine.send("go ponder " + clocks.go_words())


def game_end(position, moves, args):
    """(result, reason) once the rules or the ply cap end the game, else None."""
    if args.max_plies and len(moves) >= args.max_plies and not position.outcome():
        return "1/2-1/2", f"adjudicated a draw after {len(moves)} plies"
    return position.outcome()


def play_moves(white, black, opening, args, moves):
    """Plays from the opening on, adding to the list of moves; returns (result, reason)."""
    clocks = Clocks(args)
    position = Position()
    for move in opening:
        position.play(move)
        moves.append(move)
    engines = {True: white, False: black}
    last_move = moves[-1] if moves else None
    while True:
        outcome = game_end(position, moves, args)
        if outcome:
            return outcome
        side = position.white_to_move
        engine, other = engines[side], engines[not side]
        started = start_think(engine, [other], moves, clocks, last_move, args.grace)
        arrival, move, reply = engine.best_move(clocks.patience(side, args.grace), [other])
        if arrival < started:
            # An answer to go ponder before ponderhit: counted, and played as if at once.
            engine.figures["protocol errors"] += 1
            engine.notes.append("answered go ponder before ponderhit or stop")
            arrival = started
        engine.figures["moves"] += 1
        if not clocks.charge(engine, side, (arrival - started) * 1000):
            raise Fault(engine, "time losses", f"lost on time ({-clocks.left_ms[side]:.0f} ms over)")
        if move not in position.legal_moves():
            raise Fault(engine, "illegal moves", f"played the illegal move {move}")
        position.play(move)
        moves.append(move)
        last_move = move
        if engine.ponders and reply is not None and not game_end(position, moves, args):
            start_ponder(engine, position, moves, clocks, reply)


def result_for_first(result, first_white):
    if result == "1/2-1/2":
        return 0.5
    return 1.0 if (result == "1-0") == first_white else 0.0


def play_game(job):
    """One game in its own pair of processes; returns its record (picklable)."""
    number, opening, first_white, args = job
    epoch = time.monotonic()
    traffic = [] if args.log else collections.deque(maxlen=80)
    engines = []
    moves = []
    fault = None
    try:
        for label in LABELS:
            engines.append(UciEngine(shlex.split(getattr(args, label)), label, traffic, epoch))
        for engine in engines:
            engine.handshake(option_pairs(getattr(args, f"{engine.label}_option")),
                             getattr(args, f"{engine.label}_ponder"))
            engine.send("ucinewgame")
            engine.sync()
        white, black = engines if first_white else reversed(engines)
        result, reason = play_moves(white, black, opening, args, moves)
        for engine in engines:
            if engine.expected_reply is not None:
                end_ponder_search(engine, [], args.grace)
        for engine in engines:
            engine.close()
    except Fault as caught:
        fault = caught
        caught.engine.figures[caught.kind] += 1
        faulty_white = (caught.engine.label == "first") == first_white
        result, reason = ("0-1" if faulty_white else "1-0"), f"{caught}"
        for engine in engines:
            engine.kill()
    white_label, black_label = ("first", "second") if first_white else ("second", "first")
    header = f"game {number}: {white_label} - {black_label} {result} {{{reason}}} {len(moves)} plies"
    record = {"number": number, "result": result, "points": result_for_first(result, first_white),
              "line": f"{header}: {' '.join(moves)}", "engines": {}}
    if fault:
        record["failure"] = (f"game {number}: FAILED: {fault}\nmoves: {' '.join(moves)}\nlast traffic:\n  "
                             + "\n  ".join(traffic))
    for engine in engines:
        record["engines"][engine.label] = {"name": engine.id_name, "figures": dict(engine.figures),
                                           "notes": engine.notes, "lowest left": engine.lowest_left_ms,
                                           "longest think": engine.longest_think_ms}
    if args.log:
        os.makedirs(args.log, exist_ok=True)
        with open(os.path.join(args.log, f"game-{number:03d}.log"), "w") as log:
            log.write(f"{header}\nopening: {' '.join(opening)}\nmoves: {' '.join(moves)}\n\n")
            log.write("\n".join(traffic) + "\n")
    return record


def elo(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1) + 0.0  # never a negative zero


def elo_interval(points):
    """The Elo difference and its 95 % interval, from each game's points (1, 1/2, 0).
    The normal approximation on the mean score, with the variance of the three
    outcomes as they came (trinomial: mean of squares less the square of the
    mean), turned into Elo at the ends of the score interval."""
    games = len(points)
    score = sum(points) / games
    variance = sum(p * p for p in points) / games - score * score
    margin = 1.96 * math.sqrt(variance / games)
    return score, elo(score), elo(score - margin), elo(score + margin)


def merge(records):
    """Per engine: name, figures summed, notes once each, lowest time left, longest think."""
    totals = {}
    for record in records:
        for label, seen in record["engines"].items():
            total = totals.setdefault(label, {"name": seen["name"], "figures": collections.Counter(), "notes": [],
                                              "lowest left": None, "longest think": 0})
            total["name"] = total["name"] or seen["name"]
            total["figures"].update(seen["figures"])
            total["notes"] += [note for note in seen["notes"] if note not in total["notes"]]
            if seen["lowest left"] is not None:
                low = total["lowest left"]
                total["lowest left"] = seen["lowest left"] if low is None else min(low, seen["lowest left"])
            total["longest think"] = max(total["longest think"], seen["longest think"])
    return totals


def report(records, out=sys.stdout):
    """Prints the summary; returns the number of faults."""
    points = [record["points"] for record in records]
    wins, draws = points.count(1.0), points.count(0.5)
    losses = len(points) - wins - draws
    score, difference, low, high = elo_interval(points)
    print(f"first: {wins} won, {losses} lost, {draws} drawn; score {sum(points):g}/{len(points)} "
          f"({100 * score:.1f} %); Elo {difference:+.1f}, 95 % interval [{low:+.1f}, {high:+.1f}]", file=out)
    faults = 0
    for label, total in sorted(merge(records).items()):
        figures = total["figures"]
        faults += sum(figures[kind] for kind in FAULTS)
        lowest = "-" if total["lowest left"] is None else f"{total['lowest left']:.0f} ms"
        line = (f"{label} ({total['name']}): " + ", ".join(f"{figures[kind]} {kind}" for kind in FAULTS)
                + f"; lowest time left {lowest}, longest think {total['longest think']:.0f} ms")
        if figures["ponder searches"]:
            line += (f"; ponder hits {figures['ponder hits']}/{figures['ponder searches']} "
                     f"({100 * figures['ponder hits'] / figures['ponder searches']:.1f} %)")
        print(line, file=out)
        for note in total["notes"]:
            print(f"  {label} said or was told: {note}", file=out)
    return faults


def run_match(args, out=sys.stdout):
    """Plays the games (each opening once with each colour); returns the records in game order."""
    rng = random.Random(args.seed)
    jobs = []
    for number in range(1, args.games + 1):
        if number % 2 == 1:
            opening = random_opening(rng, args.opening_plies)
        jobs.append((number, opening, number % 2 == 1, args))
    records = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=args.concurrency) as pool:
        for record in pool.map(play_game, jobs):
            print(record["line"], file=out, flush=True)
            if "failure" in record:
                print(record["failure"], file=sys.stderr, flush=True)
            records.append(record)
    return records


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for label in LABELS:
        parser.add_argument(f"--{label}", required=True, help=f"the {label} engine's command")
        parser.add_argument(f"--{label}-option", action="append", default=[], metavar="NAME=VALUE",
                            help="sent as 'setoption name NAME value VALUE' after uciok (repeatable)")
        parser.add_argument(f"--{label}-ponder", action="store_true",
                            help="let it ponder, when it has a Ponder option")
    parser.add_argument("--tc", type=float, default=10, help="seconds on each clock (default 10)")
    parser.add_argument("--inc", type=float, default=0.1, help="increment in seconds a move (default 0.1)")
    parser.add_argument("--games", type=int, default=2, help="games to play (default 2)")
    parser.add_argument("--concurrency", type=int, default=1, help="games played at once (default 1)")
    parser.add_argument("--max-plies", type=int, default=0,
                        help="adjudicate a draw after this many plies, the opening's included (0: never)")
    add_opening_arguments(parser)
    parser.add_argument("--grace", type=float, default=10,
                        help="seconds past an empty clock (or after stop) before an engine is called hung")
    parser.add_argument("--log", metavar="DIR", help="keep each game's traffic in DIR/game-NNN.log")
    args = parser.parse_args(argv)
    for label in LABELS:
        if option_pairs(getattr(args, f"{label}_option")) is None:
            parser.error(f"--{label}-option: NAME=VALUE expected")
    if args.games < 1 or args.concurrency < 1:
        parser.error("--games and --concurrency need at least 1")
    return args


def main(argv):
    args = parse_arguments(argv)
    records = run_match(args)
    return 1 if report(records) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
