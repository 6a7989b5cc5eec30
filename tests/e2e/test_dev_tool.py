#!/usr/bin/env python3
"""tolvanda-dev from the outside: output formats, figures, and refusals."""
import subprocess
import sys

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

failures = []


def run(dev, *args):
    return subprocess.run([dev, *args], capture_output=True, text=True, timeout=120)


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def main():
    dev = sys.argv[2]

    r = run(dev, "key", START)
    check("start key", r.returncode == 0 and r.stdout == "e2840b6377a032d9\n", repr(r.stdout))

    r = run(dev, "perft", KIWIPETE, "3")
    check("perft count", r.returncode == 0 and r.stdout == "97862\n", repr(r.stdout))
    check("perft timing on stderr", "ms" in r.stderr and "nodes per second" in r.stderr, r.stderr)

    r = run(dev, "divide", START, "2")
    lines = r.stdout.splitlines()
    check("divide lines", len(lines) == 21 and lines[0] == "b1a3: 20" and lines[-1] == "total: 400",
          repr(lines[:2] + lines[-1:]))

    r = run(dev, "divide", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "1")
    check("divide promotion text", "b7b8q: 1" in r.stdout.splitlines() and "b7b8n: 1" in r.stdout,
          r.stdout)

    r = run(dev, "see", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5")
    check("see value", r.returncode == 0 and r.stdout == "300\n", repr(r.stdout))

    bad = [
        [],
        ["nonsense"],
        ["perft", START],
        ["perft", START, "x"],
        ["perft", START, "-1"],
        ["perft", START, "64"],
        ["perft", "not a fen", "2"],
        ["divide", START, "0"],
        ["key", "8/8/8/8/8/8/8/8 w - - 0 1"],
        ["key", START, "extra"],
        ["see", START, "e2e4"],
        ["see", START, "zz"],
    ]
    for args in bad:
        r = run(dev, *args)
        check(f"refusal {args}", r.returncode == 2 and r.stderr.count("\n") == 1 and r.stdout == "",
              f"status {r.returncode}, stderr {r.stderr!r}, stdout {r.stdout!r}")

    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
