#!/usr/bin/env python3
"""A scripted UCI engine for testing the match runner: it has a Ponder option,
plays the first legal move in sorted order and expects the first reply,
except after every third move of the game, where it expects the last reply
(so that a ponder search misses). A ponder search answers only after
ponderhit or stop, as the protocol asks.

--illegal-at N   answers its Nth go with a move that is not legal there
--sleep-ms MS    thinks that long before each move
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chess_rules import Position  # noqa: E402


def position_from(words):
    position = Position()
    moves = words[words.index("moves") + 1:] if "moves" in words else []
    for move in moves:
        position.play(move)
    return position, len(moves)


def answer(position, plies, args, moves_made):
    time.sleep(args.sleep_ms / 1000)
    legal = sorted(position.legal_moves())
    if not legal:
        return "bestmove 0000"
    if moves_made == args.illegal_at:
        return "bestmove a1a8" if "a1a8" not in legal else "bestmove h8h1"
    move = legal[0]
    position.play(move)
    replies = sorted(position.legal_moves())
    if not replies:
        return f"bestmove {move}"
    return f"bestmove {move} ponder {replies[-1] if plies % 3 == 2 else replies[0]}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--illegal-at", type=int, default=0)
    parser.add_argument("--sleep-ms", type=int, default=0)
    args = parser.parse_args()
    position, plies = Position(), 0
    waiting = None  # the answer a ponder search holds back
    moves_made = 0
    for line in sys.stdin:
        words = line.split()
        reply = None
        if words == ["uci"]:
            reply = "id name Scripted\noption name Ponder type check default false\nuciok"
        elif words == ["isready"]:
            reply = "readyok"
        elif words[:1] == ["position"]:
            position, plies = position_from(words)
        elif words[:1] == ["go"]:
            moves_made += 1
            text = answer(position, plies, args, moves_made)
            if "ponder" in words:
                waiting = text
            else:
                reply = text
        elif words[:1] in (["ponderhit"], ["stop"]) and waiting:
            reply, waiting = waiting, None
        elif words == ["quit"]:
            return
        if reply:
            print(reply, flush=True)


if __name__ == "__main__":
    main()
