"""Ways to drive the real binary: a whole input at once through pipes, a
terminal session that types one line after each prompt, and a protocol
session that reads the replies line by line."""

import os
import pty
import re
import select
import subprocess
import sys
import termios
import time
import unittest

BANNER = "Tolvanda 1.08b QZ BLANCAS JUEGAN \n\n"
PROMPT = "Su jugada: "
WHITE_TO_MOVE = " BLANCAS JUEGAN \n\n"
BLACK_TO_MOVE = " NEGRAS JUEGAN  \n\n"
REFUSAL = "Jugada ilegal o Comando no reconocido\n"
# The engine's move in console notation, e.g. "Pe2-e4" or "Pe7xd8D".
CONSOLE_MOVE = re.compile(r"Mi jugada: ([PCATDR])([a-h][1-8])([-x])([a-h][1-8])([CATD]?) {27}\n ")
PROTOCOL_MOVE = re.compile(r"move ([a-h][1-8][a-h][1-8][nbrq]?)  ")
# D's board: a blank line, rank 8 to rank 1, the file letters, a blank line.
DIAGRAM = re.compile(r"\n(?:[1-8]  [PCATDRpcatdr.]( [PCATDRpcatdr.]){7}\n){8}   a b c d e f g h\n\n")
CONSOLE_LETTERS = str.maketrans("PNBRQKpnbrqk", "PCATDRpcatdr")


def binaries():
    """The engine and developer tool paths that CTest passes."""
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} <tolvanda> <tolvanda-dev>")
    engine, developer_tool = sys.argv[1], sys.argv[2]
    del sys.argv[1:3]
    return engine, developer_tool


def run_tests():
    unittest.main(verbosity=2)


def run_piped(engine, lines, timeout=60):
    """Feeds all lines at once and returns (output, exit status)."""
    text = "".join(line + "\n" for line in lines)
    done = subprocess.run([engine], input=text.encode(), capture_output=True, timeout=timeout)
    return done.stdout.decode(), done.returncode


def diagram(squares):
    """The board D prints, for 64 squares from a1 (pieces as FEN letters, None when empty)."""
    rows = ["".join(squares[8 * rank + file] or "." for file in range(8)) for rank in range(7, -1, -1)]
    return ("\n" + "".join(f"{8 - i}  {' '.join(row.translate(CONSOLE_LETTERS))}\n" for i, row in enumerate(rows))
            + "   a b c d e f g h\n\n")


def console_move_text(match):
    """The coordinate form of a console move announcement."""
    promotion = {"C": "n", "A": "b", "T": "r", "D": "q"}.get(match.group(5), "")
    return match.group(2) + match.group(4) + promotion


class Terminal:
    """The engine on a pseudo-terminal without echo or output translation, as a
    person at the keyboard would see it."""

    def __init__(self, engine):
        master, slave = pty.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[1] &= ~termios.OPOST
        attributes[3] &= ~termios.ECHO
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.process = subprocess.Popen([engine], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                                        close_fds=True)
        os.close(slave)
        self.master = master
        self.output = ""

    def type(self, text):
        os.write(self.master, text.encode())

    def expect(self, text, timeout=30):
        """Everything printed up to and including the text."""
        deadline = time.monotonic() + timeout
        while text not in self.output:
            left = deadline - time.monotonic()
            ready, _, _ = select.select([self.master], [], [], max(left, 0))
            if not ready:
                raise AssertionError(f"waited {timeout} s for {text!r}; last output: {self.output[-600:]!r}")
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                raise AssertionError(f"the engine ended before printing {text!r}; output: {self.output[-600:]!r}")
            self.output += chunk.decode(errors="replace")
        end = self.output.index(text) + len(text)
        seen, self.output = self.output[:end], self.output[end:]
        return seen

    def answer(self, line, timeout=30):
        """Types a line and returns what is printed up to the next prompt."""
        self.type(line + "\n")
        return self.expect(PROMPT, timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        os.close(self.master)


class Protocol:
    """The engine in protocol mode through pipes, read line by line."""

    GREETING = BANNER + PROMPT
    SWITCH = "xboard"

    def __init__(self, engine):
        self.process = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.pending = b""
        self.send(self.SWITCH)
        greeting = self.GREETING.encode()
        while len(self.pending) < len(greeting):
            self.pending += self._read(30)
        if not self.pending.startswith(greeting):
            raise AssertionError(f"unexpected start: {self.pending!r}")
        self.pending = self.pending[len(greeting):]

    def send(self, *lines):
        self.process.stdin.write("".join(line + "\n" for line in lines).encode())

    def _read(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], max(timeout, 0))
        if not ready:
            raise AssertionError(f"nothing within {timeout:.0f} s; pending: {self.pending!r}")
        chunk = os.read(self.process.stdout.fileno(), 65536)
        if not chunk:
            raise AssertionError(f"the engine ended its output; pending: {self.pending!r}")
        return chunk

    def line(self, timeout=30):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.pending:
            self.pending += self._read(deadline - time.monotonic())
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode() + "\n"

    def lines_until(self, predicate, timeout=30):
        """The lines read up to and including the first one the predicate accepts."""
        lines = []
        while not lines or not predicate(lines[-1]):
            lines.append(self.line(timeout))
        return lines

    def engine_move(self, timeout=30):
        """Skips thinking lines and returns the move of the next move line."""
        last = self.lines_until(lambda line: not re.match(r"-?\d+ ", line), timeout)[-1]
        match = PROTOCOL_MOVE.fullmatch(last.rstrip("\n"))
        if not match:
            raise AssertionError(f"expected a move line, got {last!r}")
        return match.group(1)

    def quit(self):
        self.send("quit")
        self.process.stdin.close()
        status = self.process.wait(timeout=10)
        rest = self.pending + self.process.stdout.read()
        return status, rest.decode()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()


UCI_OPTIONS = ("option name Hash type spin default 32 min 1 max 4096\n"
               "option name Clear Hash type button\n"
               "option name Ponder type check default false\n"
               "option name Threads type spin default 1 min 1 max 64\n")
UCI_GREETING = (BANNER + PROMPT + "\nid name Tolvanda 1.08b QZ\nid author The Tolvanda developers\n" + UCI_OPTIONS
                + "uciok\n")


class Uci(Protocol):
    """The engine in UCI mode through pipes, read line by line."""

    GREETING = UCI_GREETING
    SWITCH = "uci"

    def best_move(self, timeout=30):
        """The info lines up to the bestmove line, and its move; the reply it
        expects, when it names one, is kept in ponder_move."""
        lines = self.lines_until(lambda line: not line.startswith("info "), timeout)
        match = re.fullmatch(r"bestmove (\S+)(?: ponder (\S+))?\n", lines[-1])
        if not match:
            raise AssertionError(f"expected bestmove, got {lines[-1]!r}")
        self.ponder_move = match.group(2)
        return lines[:-1], match.group(1)
