"""The rules of chess, enough for a referee: legal moves in coordinate form,
playing them, the moves in standard algebraic notation (SAN), and the end of
a game (mate, stalemate, the 50-move rule, threefold repetition, bare kings)."""

import copy

# Squares are 0..63, a1 = 0, h1 = 7, a8 = 56. Pieces are letters, white upper case.
KNIGHT_STEPS = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
KING_STEPS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
ROOK_LINES = [(1, 0), (0, 1), (-1, 0), (0, -1)]
BISHOP_LINES = [(1, 1), (-1, 1), (-1, -1), (1, -1)]
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def square_name(square):
    return "abcdefgh"[square % 8] + str(square // 8 + 1)


def parse_square(text):
    return "abcdefgh".index(text[0]) + 8 * (int(text[1]) - 1)


def step(square, df, dr):
    f, r = square % 8 + df, square // 8 + dr
    return f + 8 * r if 0 <= f < 8 and 0 <= r < 8 else None


def is_white(piece):
    return piece.isupper()


class Position:
    def __init__(self, fen=START_FEN):
        fields = fen.split()
        self.board = [None] * 64
        rank, file = 7, 0
        for c in fields[0]:
            if c == "/":
                rank, file = rank - 1, 0
            elif c.isdigit():
                file += int(c)
            else:
                self.board[file + 8 * rank] = c
                file += 1
        self.white_to_move = fields[1] == "w"
        self.castling = set(fields[2]) - {"-"}
        self.ep = None if fields[3] == "-" else parse_square(fields[3])
        self.halfmove = int(fields[4]) if len(fields) > 4 else 0
        self.seen = {}
        self._remember()

    def _key(self):
        return (tuple(self.board), self.white_to_move, frozenset(self.castling), self.ep)

    def _remember(self):
        key = self._key()
        self.seen[key] = self.seen.get(key, 0) + 1

    def own(self, piece):
        return piece is not None and is_white(piece) == self.white_to_move

    def attacked(self, square, by_white):
        """Is the square attacked by the side given?"""
        pawn_rank = -1 if by_white else 1
        for df in (-1, 1):
            s = step(square, df, pawn_rank)
            if s is not None and self.board[s] == ("P" if by_white else "p"):
                return True
        for steps, kinds in ((KNIGHT_STEPS, "N"), (KING_STEPS, "K")):
            for df, dr in steps:
                s = step(square, df, dr)
                if s is not None and self.board[s] == (kinds if by_white else kinds.lower()):
                    return True
        for lines, kinds in ((ROOK_LINES, "RQ"), (BISHOP_LINES, "BQ")):
            for df, dr in lines:
                s = step(square, df, dr)
                while s is not None:
                    piece = self.board[s]
                    if piece is not None:
                        if is_white(piece) == by_white and piece.upper() in kinds:
                            return True
                        break
                    s = step(s, df, dr)
        return False

    def king_square(self, white):
        return self.board.index("K" if white else "k")

    def in_check(self):
        return self.attacked(self.king_square(self.white_to_move), not self.white_to_move)

    def _pawn_moves(self, square):
        forward = 1 if self.white_to_move else -1
        last_rank = 7 if self.white_to_move else 0
        targets = []
        one = step(square, 0, forward)
        if one is not None and self.board[one] is None:
            targets.append(one)
            two = step(one, 0, forward)
            home = 1 if self.white_to_move else 6
            if square // 8 == home and self.board[two] is None:
                targets.append(two)
        for df in (-1, 1):
            s = step(square, df, forward)
            if s is None:
                continue
            piece = self.board[s]
            if (piece is not None and not self.own(piece)) or s == self.ep:
                targets.append(s)
        for t in targets:
            if t // 8 == last_rank:
                for letter in "qrbn":
                    yield square_name(square) + square_name(t) + letter
            else:
                yield square_name(square) + square_name(t)

    def _piece_moves(self, square, piece):
        kind = piece.upper()
        if kind in "NK":
            for df, dr in KNIGHT_STEPS if kind == "N" else KING_STEPS:
                s = step(square, df, dr)
                if s is not None and not self.own(self.board[s]):
                    yield square_name(square) + square_name(s)
            return
        lines = {"R": ROOK_LINES, "B": BISHOP_LINES, "Q": ROOK_LINES + BISHOP_LINES}[kind]
        for df, dr in lines:
            s = step(square, df, dr)
            while s is not None and not self.own(self.board[s]):
                yield square_name(square) + square_name(s)
                if self.board[s] is not None:
                    break
                s = step(s, df, dr)

    def _castling_moves(self):
        white = self.white_to_move
        rank = 0 if white else 7
        king = "K" if white else "k"
        if self.board[4 + 8 * rank] != king or self.in_check():
            return
        for right, rook_file, empty, passed, king_to in (("K", 7, (5, 6), (5, 6), 6), ("Q", 0, (1, 2, 3), (3, 2), 2)):
            if (right if white else right.lower()) not in self.castling:
                continue
            if self.board[rook_file + 8 * rank] != ("R" if white else "r"):
                continue
            if any(self.board[f + 8 * rank] is not None for f in empty):
                continue
            if any(self.attacked(f + 8 * rank, not white) for f in passed):
                continue
            yield square_name(4 + 8 * rank) + square_name(king_to + 8 * rank)

    def _pseudo_moves(self):
        for square, piece in enumerate(self.board):
            if not self.own(piece):
                continue
            if piece.upper() == "P":
                yield from self._pawn_moves(square)
            else:
                yield from self._piece_moves(square, piece)
        yield from self._castling_moves()

    def legal_moves(self):
        moves = []
        for move in list(self._pseudo_moves()):
            # A king is never taken: a side that was handed the move may find
            # the other king in its check, and still only moves the game allows.
            if self.board[parse_square(move[2:4])] in ("K", "k"):
                continue
            saved = (list(self.board), self.ep)
            self._apply(move)
            if not self.attacked(self.king_square(self.white_to_move), not self.white_to_move):
                moves.append(move)
            self.board, self.ep = saved
        return moves

    def _apply(self, move):
        """Moves the pieces only (board and en-passant square)."""
        source, target = parse_square(move[0:2]), parse_square(move[2:4])
        piece = self.board[source]
        if piece.upper() == "P" and target == self.ep:
            self.board[target - 8 if is_white(piece) else target + 8] = None
        if piece.upper() == "K" and abs(target - source) == 2:
            rook_from, rook_to = (source + 3, source + 1) if target > source else (source - 4, source - 1)
            self.board[rook_to], self.board[rook_from] = self.board[rook_from], None
        self.board[target], self.board[source] = piece, None
        if len(move) > 4:
            self.board[target] = move[4].upper() if is_white(piece) else move[4]
        double_step = piece.upper() == "P" and abs(target - source) == 16
        self.ep = (source + target) // 2 if double_step else None

    def play(self, move):
        """Plays a move known to be legal."""
        source, target = parse_square(move[0:2]), parse_square(move[2:4])
        resets = self.board[source].upper() == "P" or self.board[target] is not None
        self._apply(move)
        for square in (source, target):
            for right, corner in (("K", 7), ("Q", 0), ("k", 63), ("q", 56)):
                if square in (corner, 4 if right.isupper() else 60):
                    self.castling.discard(right)
        self.halfmove = 0 if resets else self.halfmove + 1
        self.white_to_move = not self.white_to_move
        self._remember()

    def fen(self):
        """The position as a FEN record; the move counters are written as 0 and 1."""
        rows = []
        for rank in range(7, -1, -1):
            row, empty = "", 0
            for file in range(8):
                piece = self.board[file + 8 * rank]
                if piece is None:
                    empty += 1
                    continue
                row += (str(empty) if empty else "") + piece
                empty = 0
            rows.append(row + (str(empty) if empty else ""))
        rights = "".join(letter for letter in "KQkq" if letter in self.castling) or "-"
        ep = square_name(self.ep) if self.ep is not None else "-"
        return f"{'/'.join(rows)} {'w' if self.white_to_move else 'b'} {rights} {ep} 0 1"

    def san(self, move):
        """The legal move in SAN, with its check or mate mark."""
        source, target = parse_square(move[0:2]), parse_square(move[2:4])
        kind = self.board[source].upper()
        if kind == "K" and abs(target - source) == 2:
            text = "O-O" if target > source else "O-O-O"
        elif kind == "P":
            takes = move[0] != move[2]
            text = (move[0] + "x" if takes else "") + move[2:4] + ("=" + move[4].upper() if len(move) > 4 else "")
        else:
            rivals = [m[0:2] for m in self.legal_moves() if m[2:4] == move[2:4] and m[0:2] != move[0:2]
                      and self.board[parse_square(m[0:2])].upper() == kind]
            if not rivals:
                origin = ""
            elif all(r[0] != move[0] for r in rivals):
                origin = move[0]
            elif all(r[1] != move[1] for r in rivals):
                origin = move[1]
            else:
                origin = move[0:2]
            text = kind + origin + ("x" if self.board[target] is not None else "") + move[2:4]
        after = copy.deepcopy(self)
        after.play(move)
        if after.in_check():
            text += "+" if after.legal_moves() else "#"
        return text

    def move_of_san(self, text):
        """The legal move whose SAN is the text (marks included), or None."""
        return next((move for move in self.legal_moves() if self.san(move) == text), None)

    def bare_kings(self):
        men = [p.upper() for p in self.board if p is not None and p.upper() != "K"]
        return not men or (len(men) == 1 and men[0] in "NB")

    def outcome(self):
        """None while the game goes on, else (result, reason)."""
        if not self.legal_moves():
            if self.in_check():
                return ("0-1", "Black mates") if self.white_to_move else ("1-0", "White mates")
            return ("1/2-1/2", "Stalemate")
        if self.halfmove >= 100:
            return ("1/2-1/2", "Fifty-move rule")
        if self.seen[self._key()] >= 3:
            return ("1/2-1/2", "Threefold repetition")
        if self.bare_kings():
            return ("1/2-1/2", "Insufficient material")
        return None
