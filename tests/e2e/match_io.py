"""What the match runners share: an engine process read line by line with its
traffic kept, the search for Debian's game programs, and random openings."""

import os
import select
import shutil
import subprocess
import time

from chess_rules import Position


class MatchFailure(Exception):
    pass


def find_game(name):
    return shutil.which(name) or (f"/usr/games/{name}" if os.access(f"/usr/games/{name}", os.X_OK) else None)


class EngineProcess:
    """An engine on pipes. Each line read or sent goes to the traffic list
    (a bounded deque for failure reports, or the whole game for a log), with
    the seconds since the clock given."""

    def __init__(self, command, name, traffic, epoch=None, stderr=subprocess.DEVNULL):
        self.name = name
        self.traffic = traffic
        self.epoch = time.monotonic() if epoch is None else epoch
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=stderr, bufsize=0)
        self.pending = b""
        self.lines = []  # (arrival time, text) read from the pipe and not yet taken
        self.ended = False

    def note(self, direction, text):
        self.traffic.append(f"{time.monotonic() - self.epoch:9.3f} {direction} {self.name}: {text}")

    def send(self, line):
        self.note(">", line)
        try:
            self.process.stdin.write((line + "\n").encode())
        except (BrokenPipeError, ValueError):
            raise MatchFailure(f"{self.name} is gone (exit status {self.process.poll()})")

    def fileno(self):
        return self.process.stdout.fileno()

    def pump(self):
        """Reads what the pipe holds now (call when select says it is readable)."""
        chunk = os.read(self.fileno(), 65536)
        if not chunk:
            self.ended = True
            return
        now = time.monotonic()
        self.pending += chunk
        *complete, self.pending = self.pending.split(b"\n")
        for line in complete:
            text = line.decode(errors="replace").rstrip("\r")
            self.note("<", text)
            self.lines.append((now, text))

    def read_timed_line(self, timeout, others=()):
        """The next line and the time it arrived, or (None, None) when nothing came
        within the timeout. The other engines' output is read meanwhile, so that a
        chatty engine never stalls on a full pipe while it is not the one waited for."""
        deadline = time.monotonic() + timeout
        while not self.lines:
            if self.ended:
                status = self.process.wait()
                raise MatchFailure(f"{self.name} ended its output (exit status {status})")
            left = deadline - time.monotonic()
            if left <= 0:
                return None, None
            watched = [self] + [other for other in others if not other.ended]
            ready, _, _ = select.select(watched, [], [], left)
            for engine in ready:
                engine.pump()
        return self.lines.pop(0)

    def read_line(self, timeout, others=()):
        """The next line, or None when nothing came within the timeout."""
        return self.read_timed_line(timeout, others)[1]

    def finish(self, timeout=10):
        """Waits for the process to end after quit and returns its exit status; a
    kill or a signal is a failure."""
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise MatchFailure(f"{self.name} did not quit")
        self.process.stdout.close()
        if status < 0:
            raise MatchFailure(f"{self.name} died from signal {-status}")
        return status

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        for pipe in (self.process.stdin, self.process.stdout):
            try:
                pipe.close()
            except OSError:
                pass


def random_opening(rng, plies):
    position = Position()
    moves = []
    for _ in range(plies):
        legal = position.legal_moves()
        if not legal:
            break
        move = rng.choice(sorted(legal))
        position.play(move)
        moves.append(move)
    return moves


def add_opening_arguments(parser):
    parser.add_argument("--opening-plies", type=int, default=0,
                        help="random plies played before the engines take over; each opening is played with both colours")
    parser.add_argument("--seed", type=int, default=1, help="seed for the random openings")


def option_pairs(texts):
    """(name, value) of each NAME=VALUE, as setoption lines take them; None for a text without '='."""
    pairs = []
    for text in texts:
        name, separator, value = text.partition("=")
        if not separator:
            return None
        pairs.append((name, value))
    return pairs
