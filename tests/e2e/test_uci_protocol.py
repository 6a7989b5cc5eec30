"""The UCI protocol through the real binary: whole transcripts where no search
runs, line-by-line sessions where it does, and the same search in both
protocols."""

import re
import unittest

from chess_rules import START_FEN as START, Position
from engine_io import UCI_GREETING, Protocol, Uci, binaries, run_piped, run_tests

ENGINE, _ = binaries()

INFO = re.compile(r"info depth (\d+) score (cp -?\d+|mate -?\d+) time \d+ nodes (\d+) nps \d+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+\n")
MATED = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
STALEMATE = "7k/5Q2/5K2/8/8/8/8/8 b - - 0 1"
# Black moves, and whatever it plays Rh8 mates.
MATED_IN_ONE = "k7/8/1K6/8/8/6p1/8/7R b - - 0 1"
PROMOTION = "8/P6k/8/8/8/8/8/K7 w - - 0 1"


def position_after(fen, moves):
    position = Position(fen)
    for move in moves.split():
        position.play(move)
    return position


def info(text):
    return f"info string {text}\n"


class Transcripts(unittest.TestCase):
    """Everything sent at once: no line here starts a search that input could cut short."""

    def check(self, lines, expected):
        output, status = run_piped(ENGINE, ["uci"] + lines + ["quit", "isready"])
        self.assertEqual(output, UCI_GREETING + expected)
        self.assertEqual(status, 1)

    def test_the_console_word_switches_in_any_case(self):
        for word in ("UCI", "Uci"):
            output, _ = run_piped(ENGINE, [word])
            self.assertEqual(output, UCI_GREETING)

    def test_isready_uci_and_quiet_words(self):
        self.check(["isready", "uci", "", "   ", "debug on", "stop", "ponderhit", "register later", "ucinewgame",
                    "isready"],
                   "readyok\n" + UCI_GREETING.split("\n", 3)[3] + "readyok\n")

    def test_unknown_words_are_skipped_until_a_command(self):
        self.check(["hello", "joho isready", "setoption name Contempt value 2", "setoption name Clear Hash"],
                   info('unknown command "hello" ignored') + info('unknown command "joho" ignored') + "readyok\n"
                   + info('no option "Contempt": the engine has none'))

    def test_hash_sizes_and_refusals(self):
        def refused(value, mib=32):
            return info(f'setoption: Hash needs a whole number of MiB from 1 to 4096, not "{value}"; '
                        f'the table stays at {mib} MiB')
        self.check(["setoption name Hash value 32", "setoption name Hash value 0", "setoption name Hash value -1",
                    "setoption name Hash value 99999999", "setoption name Hash value abc", "setoption name Hash",
                    "setoption name Hash value", "setoption name Hash value 16 MB", "setoption name hash value 64",
                    "setoption name Hash value 1", "setoption name Hash value x", "ucinewgame", "isready"],
                   info("Hash 32 MiB: 1198372 entries") + refused("0") + refused("-1") + refused("99999999")
                   + refused("abc") + refused("") + refused("") + refused("16 MB")
                   + info("Hash 64 MiB: 2396745 entries") + info("Hash 1 MiB: 37449 entries") + refused("x", 1)
                   + "readyok\n")

    def test_ponder_and_clear_hash_options(self):
        self.check(["setoption name Ponder value true", "setoption name Ponder value false",
                    "setoption name ponder value TRUE", "setoption name Ponder value maybe",
                    "setoption name Ponder", "setoption name Clear Hash", "setoption name Clear Hash value 3"],
                   info('setoption: Ponder needs true or false, not "maybe"')
                   + info('setoption: Ponder needs true or false, not ""'))

    def test_threads_takes_a_count_from_1_to_64(self):
        def refused(value, threads=1):
            return info(f'setoption: Threads needs a whole number from 1 to 64, not "{value}"; it stays at {threads}')
        self.check(["setoption name Threads value 0", "setoption name Threads value -3",
                    "setoption name Threads value 1000", "setoption name Threads value abc",
                    "setoption name Threads", "setoption name Threads value", "setoption name THREADS value 3",
                    "setoption name Threads value 65", "setoption name Threads value 2x", "isready"],
                   refused("0") + refused("-3") + refused("1000") + refused("abc") + refused("") + refused("")
                   + refused("65", 3) + refused("2x", 3) + "readyok\n")

    def test_no_legal_move_gives_the_null_move(self):
        for fen in (MATED, STALEMATE):
            self.check([f"position fen {fen}", "go depth 4"], "bestmove 0000\n")

    def check_move(self, lines, expected, position):
        """The same for a transcript that ends in a search of the position."""
        output, status = run_piped(ENGINE, ["uci"] + lines)
        self.assertEqual(status, 1)
        self.assertTrue(output.startswith(UCI_GREETING + expected), output)
        move = re.fullmatch(r"bestmove (\S+)(?: ponder \S+)?\n", output[len(UCI_GREETING + expected):])
        self.assertIsNotNone(move, output)
        self.assertIn(move.group(1), position.legal_moves())

    def test_refused_records_leave_the_start_position(self):
        cases = [("8/8/8/8/8/8/8/8 w - - 0 1", "each side needs exactly one king"),
                 ("4k3/8/8/8/8/8/8/4K2P w - - 0 1", "a pawn stands on a back rank"),
                 ("4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "a side has too many pawns"),
                 ("4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side to move could take the king"),
                 ("4k4/8/8/8/8/8/8/4K3 w - - 0 1", "the placement runs past the board"),
                 ("4k3/8/8/8/8/8/8/4K3", "the record gives no side to move"),
                 ("4k3/8/8/8/8/8/8/4K3 - - 0 1", "the record gives no side to move")]
        for fen, reason in cases:
            with self.subTest(fen=fen):
                # The moves after a refused record are not played: White is to move,
                # whoever moved in the position before.
                self.check_move(["position startpos moves e2e4", f"position fen {fen} moves e7e5", "go depth 1"],
                                info(f"refused FEN: {reason}; the start position is set and no moves are played"),
                                Position())

    def test_refused_moves_stop_the_list(self):
        cases = [("e2e4 e7e5 e1e3 g1f3", "e1e3: it is not legal here", "e2e4 e7e5"),
                 ("e2e4 e7e5 e2e9 g1f3", "e2e9: not a move in coordinate form", "e2e4 e7e5"),
                 ("e2e4 d7d5 d5d4", "d5d4: it is not legal here", "e2e4 d7d5"),
                 ("e2e4 d7d5 f1b5 a7a6 b5e8", "a7a6: it leaves the king in check", "e2e4 d7d5 f1b5"),
                 ("e2e4 e7e5 g1f3 b8c6x", "b8c6x: not a move in coordinate form", "e2e4 e7e5 g1f3")]
        for moves, refusal, played in cases:
            with self.subTest(moves=moves):
                position = position_after(START, played)
                self.check_move([f"position startpos moves {moves}", "go depth 1"],
                                info(f"refused move {refusal}; the moves before it stand"), position)

    def test_the_longest_line_is_obeyed(self):
        longest = "isready" + " " * (131071 - len("isready"))
        self.check([longest, longest + " "], "readyok\n" + info("line longer than 131071 characters ignored"))

    def test_a_move_past_the_longest_game_says_why(self):
        # 17,800 plies of knights going out and back, then one more move.
        moves = " ".join(["g1f3 g8f6 f3g1 f6g8"] * 4450)
        self.check([f"position startpos moves {moves} e2e4", "go depth 1"],
                   info("refused move e2e4: the game is too long to go on; the moves before it stand")
                   + "bestmove 0000\n")

    def test_bad_position_and_go_words(self):
        self.check_move(["position", "position middle", "position startpos e2e4",
                         "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7", "go depth x nodes 5 shortly"],
                        info('position needs startpos or fen, not ""; the position stays')
                        + info('position needs startpos or fen, not "middle"; the position stays')
                        + info('position: "e2e4" is not "moves"; the position stays')
                        + info("go: depth needs a number") + info('go: "x" ignored') + info('go: "shortly" ignored'),
                        position_after("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4 e8d7"))

    def test_bad_limits_still_give_a_move(self):
        # Each ends by itself, at once: nothing here waits for "stop".
        cases = [("go nodes 0", info("go: nodes needs a count above 0; searching 1 node")),
                 ("go nodes -5", info("go: nodes needs a count above 0; searching 1 node")),
                 ("go nodes abc", info("go: nodes needs a count above 0; searching 1 node") + info('go: "abc" ignored')),
                 ("go mate 0", info("go: mate needs a number of moves above 0; searching for a mate in 1")),
                 ("go wtime 0 btime 0", info("go: wtime is empty; a move on it comes at once")
                  + info("go: btime is empty; a move on it comes at once")),
                 ("go wtime -20 btime 100", info("go: wtime -20 is below 0; taken as 0")
                  + info("go: wtime is empty; a move on it comes at once")),
                 ("go wtime 9999999999 btime 100 depth 3",
                  info("go: wtime is beyond the range of 2147483647 ms; held to it")),
                 ("go searchmoves depth 3", info("go: searchmoves lists no move; every move is searched"))]
        for go, expected in cases:
            with self.subTest(go=go):
                self.check_move(["position startpos", go], expected, Position())

    def test_searchmoves_keeps_to_the_listed_legal_moves(self):
        self.check_move(["position startpos", "go depth 4 searchmoves a2a3 e2e5 h2h4 a2a3 xyz"],
                        info("go: searchmoves e2e5 is not a legal move here; left out")
                        + info("go: searchmoves xyz is not a legal move here; left out"),
                        Position())
        output, _ = run_piped(ENGINE, ["uci", "position startpos", "go depth 4 searchmoves a2a3 h2h4"])
        self.assertRegex(output, r"bestmove (a2a3|h2h4)( ponder \S+)?\n$")
        self.check(["position startpos", "go depth 4 searchmoves e2e5 hello"],
                   info("go: searchmoves e2e5 is not a legal move here; left out")
                   + info("go: searchmoves hello is not a legal move here; left out")
                   + info("go: searchmoves lists no legal move") + "bestmove 0000\n")


class Sessions(unittest.TestCase):
    def setUp(self):
        self.engine = Uci(ENGINE)
        self.addCleanup(self.engine.close)

    def search(self, fen_or_moves, go):
        """Sets the position, searches, checks the info lines and that the move is legal."""
        base, _, moves = fen_or_moves.partition(" moves ")
        position = position_after(START if base == "startpos" else base[len("fen "):], moves)
        self.engine.send(f"position {fen_or_moves}", go)
        lines, move = self.engine.best_move()
        for line in lines:
            self.assertRegex(line, INFO)
        self.assertIn(move, position.legal_moves())
        return lines, move

    def test_depth_limit_reports_from_depth_six_on(self):
        lines, _ = self.search("startpos moves e2e4 e7e5", "go depth 6")
        self.assertTrue(lines)
        self.assertEqual({INFO.match(line).group(1) for line in lines}, {"6"})

    def test_a_mated_engine_reports_mate_in_moves(self):
        # The last iteration of a depth limit is cut short; the one before sees the mate.
        lines, _ = self.search(f"fen {MATED_IN_ONE}", "go depth 8")
        self.assertIn("info depth 7 score mate -1 ", "".join(lines))

    def test_promotion_letter_is_lower_case(self):
        _, move = self.search(f"fen {PROMOTION}", "go depth 6")
        self.assertEqual(move, "a7a8q")

    def test_time_limits_end_with_a_legal_move(self):
        for go in ("go movetime 200", "go wtime 3000 btime 3000 winc 100 binc 100",
                   "go wtime 2000 btime 9000 movestogo 5", "go btime 500 wtime 500 movestogo 1"):
            with self.subTest(go=go):
                self.search("startpos moves d2d4 d7d5", go)

    def test_isready_during_infinite_does_not_stop_it(self):
        self.engine.send("position startpos", "go infinite")
        for _ in range(3):
            self.engine.send("isready")
            self.assertEqual(self.engine.lines_until(lambda line: not line.startswith("info "))[-1], "readyok\n")
        self.engine.send("stop")
        _, move = self.engine.best_move()
        self.assertIn(move, Position().legal_moves())

    def test_infinite_holds_the_move_until_stop(self):
        # The depth ends the search at once; the move still waits for "stop".
        self.engine.send(f"position fen {MATED_IN_ONE}", "go depth 1 infinite")
        for _ in range(2):
            self.engine.send("isready")
            self.assertEqual(self.engine.line(), "readyok\n")
        self.engine.send("stop")
        self.assertEqual(self.engine.best_move(), ([], "a8b8"))

    def test_node_and_mate_limits_end_the_search_by_themselves(self):
        lines, _ = self.search("startpos", "go nodes 300000")
        # Checked at the poll points: no line counts far past the limit.
        self.assertTrue(lines)
        self.assertTrue(all(int(INFO.match(line).group(3)) < 400000 for line in lines))
        _, move = self.search("fen k7/8/1K6/8/8/8/8/7R w - - 0 1", "go mate 1")
        self.assertEqual(move, "h1h8")
        # A mate in 2 is out of reach of "mate 1": the depth that would prove it ends the search.
        _, move = self.search("fen 1k6/8/2K5/8/8/8/8/7R w - - 0 1", "go mate 1")
        self.assertIn(move, Position("1k6/8/2K5/8/8/8/8/7R w - - 0 1").legal_moves())

    def test_ponder_holds_the_move_until_ponderhit_or_stop(self):
        # The depth ends the search at once; the move waits for the interface's word.
        for word in ("ponderhit", "stop"):
            with self.subTest(word=word):
                self.engine.send(f"position fen {MATED_IN_ONE}", "go ponder depth 1 wtime 100 btime 100")
                self.engine.send("isready")
                self.assertEqual(self.engine.line(), "readyok\n")
                self.engine.send(word)
                self.assertEqual(self.engine.best_move(), ([], "a8b8"))

    def test_ponder_keeps_no_clock_until_ponderhit(self):
        # 100 ms on the clock would end a search at once; pondering goes on until ponderhit.
        self.engine.send("position startpos", "go ponder wtime 100 btime 100")
        for _ in range(3):
            self.engine.send("isready")
            self.assertEqual(self.engine.lines_until(lambda line: not line.startswith("info "))[-1], "readyok\n")
        self.engine.send("ponderhit")
        _, move = self.engine.best_move(timeout=10)
        self.assertIn(move, Position().legal_moves())

    def test_bestmove_names_the_reply_it_expects(self):
        for moves, go in (("e2e4 e7e5", "go depth 8"), ("d2d4", "go movetime 300")):
            with self.subTest(go=go):
                _, move = self.search(f"startpos moves {moves}", go)
                self.assertIsNotNone(self.engine.ponder_move)
                self.assertIn(self.engine.ponder_move, position_after(START, f"{moves} {move}").legal_moves())
        # A mating move has no reply.
        self.search(f"fen {MATED_IN_ONE.replace(' b ', ' w ')}", "go depth 4")
        self.assertIsNone(self.engine.ponder_move)

    def test_one_bestmove_for_each_go_ponder(self):
        # A position with no move, and words that come after the answer: no second bestmove.
        self.engine.send(f"position fen {MATED}", "go ponder wtime 1000 btime 1000", "isready")
        self.assertEqual(self.engine.line(), "readyok\n")
        self.engine.send("stop")
        self.assertEqual(self.engine.best_move(), ([], "0000"))
        self.engine.send("stop", "ponderhit", "stop", "isready")
        self.assertEqual(self.engine.line(), "readyok\n")

    def test_ponderhit_turns_the_ponder_search_into_the_engines_own(self):
        # The reply the engine expected comes: the search that ran on it answers on the clock.
        _, move = self.search("startpos moves e2e4", "go movetime 300")
        reply = self.engine.ponder_move
        moves = f"e2e4 {move} {reply}"
        self.engine.send(f"position startpos moves {moves}", "go ponder wtime 1500 btime 1500 winc 10 binc 10")
        self.engine.send("isready")
        self.assertEqual(self.engine.lines_until(lambda line: not line.startswith("info "))[-1], "readyok\n")
        self.engine.send("ponderhit")
        _, answer = self.engine.best_move(timeout=5)
        self.assertIn(answer, position_after(START, moves).legal_moves())
        # Another reply came: stop, whose answer the interface drops, then the real position.
        expected = self.engine.ponder_move
        moves += f" {answer}"
        self.engine.send(f"position startpos moves {moves} {expected}", "go ponder wtime 1500 btime 1500")
        self.engine.send("stop")
        self.engine.best_move()
        other = next(move for move in position_after(START, moves).legal_moves() if move != expected)
        self.search(f"startpos moves {moves} {other}", "go wtime 1500 btime 1500")

    def test_another_line_ends_the_search_and_is_obeyed_after_it(self):
        self.engine.send("position startpos", "go infinite")
        self.engine.send("position startpos moves e2e4")
        _, move = self.engine.best_move()
        self.assertIn(move, Position().legal_moves())
        self.search("startpos moves e2e4", "go depth 2")

    def test_a_line_in_pieces_does_not_hold_the_search(self):
        # The start of a line waits for its end while the search runs out its time.
        self.engine.send("position startpos", "go movetime 200")
        self.engine.process.stdin.write(b"isre")
        _, move = self.engine.best_move(timeout=20)
        self.assertIn(move, Position().legal_moves())
        self.engine.process.stdin.write(b"ady\n")
        self.assertEqual(self.engine.line(), "readyok\n")

    def test_four_threads_count_their_nodes_and_answer_legally(self):
        self.engine.send("setoption name Threads value 4")
        lines, _ = self.search("startpos moves e2e4 e7e5", "go depth 9")
        self.assertTrue(lines)
        lines, _ = self.search("startpos moves e2e4 e7e5", "go movetime 300")
        nodes = [int(INFO.match(line).group(3)) for line in lines]
        self.assertEqual(nodes, sorted(nodes))

    def test_setoption_in_a_search_is_obeyed_after_bestmove(self):
        self.engine.send("position startpos", "go infinite", "setoption name Threads value 0")
        _, move = self.engine.best_move()
        self.assertIn(move, Position().legal_moves())
        self.assertEqual(self.engine.line(),
                         info('setoption: Threads needs a whole number from 1 to 64, not "0"; it stays at 1'))

    def test_quit_during_a_search_ends_the_program(self):
        self.engine.send("position startpos", "go infinite", "quit")
        status, rest = self.engine.quit()
        self.assertEqual(status, 1)
        self.assertRegex(rest, r"bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?\n$")


class SharedSearch(unittest.TestCase):
    """One depth-limited search, asked for in either protocol, visits the same nodes."""

    CASES = [("startpos moves e2e4 e7e5 g1f3", "new\nforce\ne2e4\ne7e5\ng1f3"),
             ("fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
              "new\nforce\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")]

    def xboard_nodes(self, setup):
        engine = Protocol(ENGINE)
        self.addCleanup(engine.close)
        engine.send(*setup.split("\n"), "sd 7", "go")
        lines = engine.lines_until(lambda line: line.startswith("move "))
        return [(line.split()[0], line.split()[3]) for line in lines[:-1]]

    def uci_nodes(self, position):
        engine = Uci(ENGINE)
        self.addCleanup(engine.close)
        engine.send("ucinewgame", f"position {position}", "go depth 7")
        lines, _ = engine.best_move()
        return [(INFO.match(line).group(1), INFO.match(line).group(3)) for line in lines]

    def test_same_nodes_in_both_protocols(self):
        for position, setup in self.CASES:
            with self.subTest(position=position):
                uci = self.uci_nodes(position)
                self.assertTrue(uci)
                self.assertEqual(uci, self.xboard_nodes(setup))


if __name__ == "__main__":
    run_tests()
