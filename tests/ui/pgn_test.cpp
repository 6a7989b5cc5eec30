// Console moves in algebraic notation and the game's PGN record.
#include "ui/pgn.h"

#include <algorithm>
#include <cstdio>

#include "ui/algebraic_entry.h"
#include "ui/console.h"
#include "position_fixture.h"

namespace {

using ConsoleRecordTest = PositionTest;

// What the entry function decided, together with what it printed while deciding.
struct Entry {
  ConsoleMoveEntry result;
  std::string output;
};

// The line as the console reads it (upper-cased), entered as a console move.
Entry enter(const char* typed) {
  char line[COMMAND_BUFFER_SIZE];
  std::snprintf(line, sizeof line, "%s", typed);
  // The cast matters because toupper is undefined for negative char values other than EOF.
  for (char* c = line; *c != 0; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  ::testing::internal::CaptureStdout();
  ConsoleMoveEntry result = enter_console_move(line);
  std::fflush(stdout);
  return {result, ::testing::internal::GetCapturedStdout()};
}

// Plays typed moves, each noted as the given author's.
void play_typed(std::initializer_list<const char*> moves, MoveAuthor author = MoveAuthor::PLAYER) {
  for (const char* typed : moves) {
    Entry entry = enter(typed);
    // A failed ASSERT only leaves this helper; the calling test goes on with the moves played so
    // far.
    ASSERT_EQ(entry.result, ConsoleMoveEntry::PLAYED) << typed << ": " << entry.output;
    // The note applies to the last move, so it has to follow each one before the next is entered.
    note_last_move(author);
  }
}

std::string pgn() {
  ::testing::internal::CaptureStdout();
  print_pgn();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// The record without its date, which is the day's.
std::string undated(const std::string& record) {
  const std::string tag = "[Date \"";
  std::string text = record;
  std::size_t start = text.find(tag);
  if (start == std::string::npos) return text;
  std::size_t end = text.find(']', start);
  // A tag of the expected form has ten date characters and a closing quote before the bracket, 11
  // in all. A date of any other length is left in place, so the comparison then fails.
  if (end == std::string::npos || end - start != tag.size() + 11) return text;
  return text.replace(start, end - start + 1, "[Date]");
}

// Builds the seven leading tags in the order the record prints them, with [Date] standing where
// undated() has cut the day out.
std::string tags(const char* white, const char* black, const char* result) {
  return std::string("[Event \"?\"]\n[Site \"?\"]\n[Date]\n[Round \"?\"]\n[White \"") + white +
         "\"]\n[Black \"" + black + "\"]\n[Result \"" + result + "\"]\n";
}

TEST_F(ConsoleRecordTest, CoordinatesFirstThenAlgebraic) {
  // Upper-casing removes the difference between a file letter and a piece letter, and Spanish and
  // English initials are both accepted, so some texts have two readings. BXC3 may be the b-pawn or
  // a bishop, CXD4 the c-pawn or a knight (C), and RE2 a rook or the king (R). When both readings
  // are legal, nothing is played and the candidates are listed. In algebraic form a promotion must
  // name its piece, so e8 alone is refused.
  const struct {
    const char* fen;
    const char* typed;
    ConsoleMoveEntry result;
    const char* output;
    const char* played;  // the piece code's square afterwards, "" when nothing is played
  } cases[] = {
      {START_FEN, "e2e4", ConsoleMoveEntry::PLAYED, "", "e4"},
      {START_FEN, "e4", ConsoleMoveEntry::PLAYED, "", "e4"},
      {START_FEN, "Cf3", ConsoleMoveEntry::PLAYED, "", "f3"},
      {START_FEN, "nf3", ConsoleMoveEntry::PLAYED, "", "f3"},
      {START_FEN, "e7e5", ConsoleMoveEntry::REFUSED, "", ""},
      {START_FEN, "", ConsoleMoveEntry::REFUSED, "", ""},
      {START_FEN, "Kxe9", ConsoleMoveEntry::REFUSED, "", ""},
      {START_FEN, "Cf4", ConsoleMoveEntry::REFUSED, "", ""},
      {START_FEN, "O-O", ConsoleMoveEntry::REFUSED, "", ""},
      // A coordinate text is never read again as algebraic ("bishop of the
      // first rank to b2" would be c1b2).
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "a1b2", ConsoleMoveEntry::REFUSED, "", ""},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "Ab2", ConsoleMoveEntry::PLAYED, "", "b2"},
      // A coordinate move into check keeps its message.
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1f2", ConsoleMoveEntry::REFUSED,
       "\nRey blanco en f2 en jaque\n", ""},
      {"4k3/8/8/8/3p4/2P2N2/8/4K3 w - - 0 1", "CXD4", ConsoleMoveEntry::AMBIGUOUS,
       "Jugada ambigua: c3d4 f3d4\n", ""},
      {"4k3/8/8/4B3/8/2p5/1P6/4K3 w - - 0 1", "bxc3", ConsoleMoveEntry::AMBIGUOUS,
       "Jugada ambigua: b2c3 e5c3\n", ""},
      {"7k/8/8/8/8/8/R7/5K2 w - - 0 1", "Re2", ConsoleMoveEntry::AMBIGUOUS, "Jugada ambigua: a2e2 f1e2\n", ""},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=T", ConsoleMoveEntry::PLAYED, "", "d8"},
      {"3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8", ConsoleMoveEntry::REFUSED, "", ""},
  };
  for (const auto& c : cases) {
    load(c.fen);
    Snapshot before = take_snapshot();
    Entry entry = enter(c.typed);
    EXPECT_EQ(entry.result, c.result) << c.typed;
    EXPECT_EQ(entry.output, c.output) << c.typed;
    // When nothing is played the whole position must be unchanged, even after a list of candidates
    // was printed.
    if (*c.played == 0) {
      EXPECT_TRUE(take_snapshot() == before) << c.typed;
    } else {
      EXPECT_EQ(pos.game_ply, 1) << c.typed;
      EXPECT_EQ(side_of_code(pos.board[square_of(c.played)]), WHITE) << c.typed;
    }
  }
}

TEST_F(ConsoleRecordTest, WholeGameRecord) {
  play_typed({"e4", "e5"});
  play_typed({"Cf3"});
  // Noting a single move as the engine's is enough to put its name in the Black tag; White,
  // entered as the player's, stays a question mark.
  play_typed({"Nc6"}, MoveAuthor::ENGINE);
  play_typed({"Ab5", "a6", "Axc6", "dxc6", "O-O", "f6", "d4", "exd4", "Nxd4", "c5", "Ce6", "Axe6"});
  play_typed({"Te1"});
  play_typed({"Dd7"}, MoveAuthor::ENGINE);
  play_typed({"Dxd7+"});
  Snapshot before = take_snapshot();
  // Moves typed with Spanish letters come out with English ones, so Cf3 is written Nf3. The first
  // line has 74 characters; adding 8. and Ne6 would make 81, over the limit of 79, so number and
  // move wrap together.
  EXPECT_EQ(undated(pgn()), tags("?", "Tolvanda 1.08b QZ", "*") +
                                "\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O f6 6. d4 exd4 7. Nxd4 c5\n"
                                "8. Ne6 Bxe6 9. Re1 Qd7 10. Qxd7+ *\n\n");
  // Writing the record must leave the game as it was.
  EXPECT_TRUE(take_snapshot() == before);
  EXPECT_EQ(pos.position_key, (compute_key(), pos.position_key));
  EXPECT_TRUE(counters_match_board());
}

TEST_F(ConsoleRecordTest, ResultsAndSpecialMoves) {
  // The mate is typed without a sign; the record adds the # itself and derives the result from the
  // final position.
  play_typed({"f3", "e5", "g4", "Dh4"});
  EXPECT_EQ(undated(pgn()), tags("?", "?", "0-1") + "\n1. f3 e5 2. g4 Qh4# 0-1\n\n");

  // A stalemate that was set up, not played: the movetext is only the result, and the SetUp and
  // FEN tags give the starting position.
  load("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(undated(pgn()), tags("?", "?", "1/2-1/2") + "[SetUp \"1\"]\n[FEN \"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\"]\n"
                                                         "\n1/2-1/2\n\n");

  // From a set-up position with Black to move: en passant, both castlings, a
  // promotion that takes.
  load("r3k2r/1P1p4/8/4P3/8/8/8/R3K2R b KQkq - 0 1");
  // Since Black moves first, the record opens with 1... and White's reply is numbered 2.
  play_typed({"d5", "exd6", "O-O", "bxa8=D", "Txa8", "O-O-O"});
  EXPECT_EQ(undated(pgn()), tags("?", "?", "*") +
                                "[SetUp \"1\"]\n[FEN \"r3k2r/1P1p4/8/4P3/8/8/8/R3K2R b KQkq - 0 1\"]\n"
                                "\n1... d5 2. exd6 O-O 3. bxa8=Q Rxa8 4. O-O-O *\n\n");
}

TEST_F(ConsoleRecordTest, TheRecordStartsAfterTheLastHandOver) {
  play_typed({"e4"});
  // After e4 it would be Black's turn. Handing the move to White breaks the sequence, so the
  // record takes the position at that point as its start, with e4 only visible in the FEN, and
  // numbers from 1 again.
  give_move_to(WHITE);
  play_typed({"d4", "d5"});
  Snapshot before = take_snapshot();
  EXPECT_EQ(undated(pgn()), tags("?", "?", "*") +
                                "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1\"]\n"
                                "\n1. d4 d5 *\n\n");
  EXPECT_TRUE(take_snapshot() == before);
  // Handed over after the last move: nothing is left to write but the position.
  give_move_to(BLACK);
  before = take_snapshot();
  EXPECT_EQ(undated(pgn()), tags("?", "?", "*") +
                                "[SetUp \"1\"]\n[FEN \"rnbqkbnr/ppp1pppp/8/3p4/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 1\"]\n"
                                "\n*\n\n");
  EXPECT_TRUE(take_snapshot() == before);
  give_move_to(WHITE);
}

TEST_F(ConsoleRecordTest, LongGamesWrapWithinTheLineLimit) {
  // Knights going out and back add four plies a round, so 20 rounds make 40 full moves. The
  // position recurs each time, yet the record still ends with *.
  for (int i = 0; i < 20; ++i) play_typed({"Nf3", "Nf6", "Ng1", "Ng8"});
  std::string record = pgn();
  // The first blank line ends the tags, so the movetext starts two characters after it is found.
  std::string movetext = record.substr(record.find("\n\n") + 2);
  std::size_t start = 0, longest = 0, lines = 0;
  for (std::size_t end; (end = movetext.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
    longest = std::max(longest, end - start);
  EXPECT_LE(longest, 79u);
  // The 40 numbered moves and the * take about 470 characters, too many for five lines of 79.
  EXPECT_GE(lines, 6u);
  // Line breaks become spaces so that the last moves are found even if a wrap falls between them.
  std::replace(movetext.begin(), movetext.end(), '\n', ' ');
  EXPECT_NE(movetext.find("39. Nf3 Nf6 40. Ng1 Ng8 *"), std::string::npos) << movetext;
}

}  // namespace
