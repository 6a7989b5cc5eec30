#!/usr/bin/env python3
"""tolvanda-dev search and bench from the outside: formats, determinism, and
independence from standard input."""
import re
import subprocess
import sys

MIDDLEGAME = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
MATE_IN_ONE = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"
THINKING = re.compile(r"^\d+ -?\d+ \d+ \d+    ([a-h][1-8]-[a-h][1-8] )*$")
BENCH = re.compile(r"^nodes (\d+) time_ms (\d+) nps (\d+)$")

failures = []


def run(dev, *args, stdin=""):
    return subprocess.run([dev, *args], input=stdin, capture_output=True, text=True, timeout=300)


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def untimed(text):
    """Lines of the output, the thinking lines without their centiseconds."""
    lines = []
    for line in text.splitlines():
        if THINKING.match(line):
            fields = line.split()
            line = " ".join(fields[:2] + fields[3:])
        lines.append(line)
    return lines


def main():
    dev = sys.argv[2]

    r = run(dev, "search", MATE_IN_ONE, "4")
    check("mate in one", r.returncode == 0 and r.stdout.endswith("move a1a8  \nbestmove a1a8 nodes "
          + r.stdout.split()[-1] + "\n"), repr(r.stdout))

    r = run(dev, "search", MIDDLEGAME, "8")
    lines = r.stdout.splitlines()
    check("search lines", len(lines) >= 3 and all(THINKING.match(line) for line in lines[:-2])
          and lines[-2].startswith("move ") and lines[-1].startswith("bestmove "), repr(lines))
    again = run(dev, "search", MIDDLEGAME, "8", stdin="quit\n" * 1000)
    check("search ignores input", untimed(again.stdout) == untimed(r.stdout), repr(again.stdout[-80:]))

    r = run(dev, "bench", "4")
    lines = r.stdout.splitlines()
    check("bench prints one line", r.returncode == 0 and len(lines) == 1 and BENCH.match(lines[0]),
          repr(r.stdout[:200]))
    again = run(dev, "bench", "4", stdin="x" * 1000)
    check("bench signature", again.stdout.split()[1] == r.stdout.split()[1],
          f"{r.stdout!r} then {again.stdout!r}")

    # With a thread count: a line per position, all threads counted, then the total.
    r = run(dev, "bench", "3", "2")
    lines = r.stdout.splitlines()
    check("bench with threads", r.returncode == 0 and len(lines) == 36 and BENCH.match(lines[-1])
          and all(re.fullmatch(r"position \d+ nodes \d+ time_ms \d+\.\d", line) for line in lines[:-1]),
          repr(r.stdout[:200]))

    for args in (["bench", "0"], ["bench", "x"], ["bench", "3", "0"], ["bench", "3", "65"],
                 ["bench", "3", "4", "5"], ["search", MIDDLEGAME],
                 ["search", MIDDLEGAME, "64"]):
        r = run(dev, *args)
        check(f"refusal {args}", r.returncode == 2 and r.stdout == "", f"{r.returncode} {r.stdout!r}")

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
