// Leaf counts of the legal move tree against the published figures; deeper
// counts are for tolvanda-dev, not for every test run.
#include "board/perft.h"

#include "position_fixture.h"

namespace {

// Runs perft on known positions and compares the leaf count, then checks that the search left the
// position as it found it. Each row becomes a test of its own, so one wrong count does not hide
// the others.
struct PerftCase {
  const char* fen;
  int depth;
  std::uint64_t leaves;
};

const PerftCase cases[] = {
    {START_FEN, 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
};

class PerftTest : public PositionTest, public ::testing::WithParamInterface<PerftCase> {};

TEST_P(PerftTest, MatchesPublishedCountAndRestoresPosition) {
  const PerftCase& c = GetParam();
  load(c.fen);
  Snapshot before = take_snapshot();
  EXPECT_EQ(perft(c.depth), c.leaves) << c.fen;
  EXPECT_EQ(take_snapshot(), before);
}

// Test names may hold only letters, digits and underscores, so a row is named by its number, from
// position1, rather than by its FEN.
INSTANTIATE_TEST_SUITE_P(Published, PerftTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return "position" + std::to_string(info.index + 1); });

}  // namespace
