"""tolvanda-dev eval: the term table, the score on its last line, bad arguments."""
import subprocess
import sys

DEV = sys.argv[2]

# Positions whose score follows from a few terms alone.
SCORES = [
    ("k7/8/2K5/8/8/8/8/7R w - - 0 1", 796),
    ("k7/8/2K5/8/8/8/8/7R b - - 0 1", -796),
    ("4k3/8/4K3/8/4P3/8/8/8 w - - 0 1", 480),
    ("4k3/8/4K3/8/4P3/8/8/8 b - - 0 1", -480),
    ("4k3/8/8/8/8/8/8/2B1K1n1 w - - 0 1", 0),
    ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0),
]

GROUPS = ["material", "pawns", "pieces", "king and development", "balance and extras"]


def run(*args):
    return subprocess.run([DEV, *args], capture_output=True, text=True, timeout=30)


def main():
    failures = 0
    for fen, expected in SCORES:
        out = run("eval", fen)
        lines = out.stdout.strip().splitlines()
        if out.returncode != 0 or not lines or lines[-1] != str(expected):
            print(f"FAIL {fen}: rc {out.returncode}, output {out.stdout!r}")
            failures += 1

    table = run("eval", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 6 5")
    for name in GROUPS:
        if not any(line.startswith(name) and len(line.split()) >= 3 for line in table.stdout.splitlines()):
            print(f"FAIL table has no row {name!r}: {table.stdout!r}")
            failures += 1
    if not table.stdout.strip().splitlines()[-1].lstrip("-").isdigit():
        print(f"FAIL table does not end with the score: {table.stdout!r}")
        failures += 1

    for args in (["eval"], ["eval", "not a position"], ["eval", "8/8/8/8/8/8/8/8 w - - 0 1"],
                 ["eval", "k7/8/2K5/8/8/8/8/7R w - - 0 1", "extra"]):
        out = run(*args)
        if out.returncode != 2 or len(out.stderr.strip().splitlines()) != 1:
            print(f"FAIL {args}: rc {out.returncode}, stderr {out.stderr!r}")
            failures += 1

    checks = len(SCORES) + len(GROUPS) + 1 + 4
    print(f"{checks - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
