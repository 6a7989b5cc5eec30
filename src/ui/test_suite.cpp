// The built-in test positions: each label names the move the position is known
// for, in the console's piece letters (".." marks a black move).
#include "ui/test_suite.h"

#include <cstdio>

#include "ui/console_engine.h"
#include "ui/game_settings.h"
#include "ui/setup.h"

// clang-format off
const TestPosition test_positions[TEST_POSITION_COUNT] = {
    {"\n\n mod-24, Tablas VZ     mov = ... Tb6!! \n",
     "1k6/RP3ppp/4r1r1/8/3Pq3/1Q4PP/5P2/1R4K1 b - -"},
    {"\n\n Mod 12,   mov = Ab4!  ev > 1.0 \n",
     "2r2r1k/1bb1q1pp/1np5/pp2n2P/5N1N/P7/1P3PP1/K1Q1BBRR w - - "},
    {"\n\n LCT II-20,     mov = exf6! \n",
     "2r1k2r/2pn1pp1/1p3n1p/p3PP2/4q2B/P1P5/2Q1N1PP/R4RK1 w - - "},
    {"\n\n LCT II-21,     mov = Txc3! ev > 3.0\n",
     "2rr2k1/1b3ppp/pb2p3/1p2P3/1P2BPnq/P1N3P1/1B2Q2P/R4R1K b - - "},
    {"\n\n LCT II-23,     mov = Txd2!  ev = 0.0 \n",
     "6k1/5p2/3P2p1/7n/3QPP2/7q/r2N3P/6RK b - - "},
    {"\n\n LCT II-24,     mov = Axh6! \n",
     "rq2rbk1/6p1/p2p2Pp/1p1Rn3/4PB2/6Q1/PPP1B3/2K3R1 w - - "},
    {"\n\n LCT II-25,     mov = Cxh7! \n",
     "rnbq2k1/p1r2p1p/1p1p1Pp1/1BpPn1N1/P7/2P5/6PP/R1B1QRK1 w - - "},
    {"\n\n LCT II-11,     mov = h4! \n",
     "bn6/1q4n1/1p1p1kp1/2pPp1pp/1PP1P1P1/3N1P1P/4B1K1/2Q2N2 w - -"},
    {"\n\nFrontera 1, ext-jaque,  v  mov = Ce4-f6+  ev > 2.0 \n",
     "1rbq1rk1/p1b1nppp/1p2p3/8/1B1pN3/P2B4/1P3PPP/2RQ1RK1 w - -"},
    {"\n\n Frontera-15 excitador   v   mov = .. TxC ??    \n",
     "6k1/2q2ppp/2p1b3/1rN1p3/2p1P3/R6P/1P1Q1PP1/6K1 b - -"},
    {"\n\n Frontera-17 excitador   v   mov = .. Axb2 ??    \n",
     "r1b1r1k1/1ppn1p1p/3pnqp1/4b3/p1P1P3/5P2/PPNQNBPP/1R2RBK1 b - -"},
    {"\n\n  mate-10   v  mov = Dh5+!! \n",
     "2qbr1n1/3b1kp1/2pBpn1p/1p2PP2/p2P4/1BP5/P3Q1PP/4RRK1 w - -"},
    {"\n\n mod-8, mate-7     mov = Tf8!! \n",
     "8/7r/5Rp1/6p1/5pPk/5P1p/5P1K/8 w - -"},
    {"\n\n mod-4, mate-11   v  mov = Dh6+!! \n",
     "r1b2r2/3pNpkp/3pn1p1/2pN3P/2PnP3/q3QP2/4BKP1/1R5R w - -"},
    {"\n\n LTC II 30,  v  , mov = ..h3   ev = 0.0  \n",
     "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - "},
    {"\n\n LTC II 31,  v  , mov = a6  \n",
     "6k1/6p1/7p/P1N5/1r3p2/7P/1b3PP1/3bR1K1 w - -"},
    {"\n\n LTC II 32,  mov = ..f4    ev > 0.0  \n",
     "8/3b4/5k2/2pPnp2/1pP4N/pP1B2P1/P3K3/8 b - - "},
    {"\n\n LTC II 33,  v  , mov = Ab4  \n",
     "6k1/4pp1p/3p2p1/P1pPb3/R7/1r2P1PP/3B1P2/6K1 w - - "},
    {"\n\n Final de peones para probar hash      mov = Rb1 \n",
     "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - -"},
    {"\n\n Final un peon      mov = Rc2,b3 \n",
     "5k2/8/8/8/8/2P5/8/3K4 w - -"},
    {"\n\n Final peon V peon     mov = Rb1, \n",
     "8/8/5k2/8/p7/8/1PK5/8 w - -"},
    {"\n\n Final peones -6       mov = Re5(d4,e4)!! \n",
     "8/1p1k4/1P6/2PK4/8/8/8/8 w - -"},
    {"\n\n Final peones -5       mov = f7!! \n",
     "5k2/8/3K1Pp1/6P1/8/8/8/8 w - -"},
    {"\n\n Final peones -9       mov = ...  f4!! \n",
     "8/8/1p1k4/5ppp/PPK1p3/6P1/5PP1/8 b - -"},
    {"\n\n Final peones Morvi-1       mov =  d5!! \n",
     "8/4kp2/8/4pp1p/3P3P/5PP1/5K2/8 w - -"},
    {"\n\n LCT II-13,     mov = Cxa2! \n",
     "1r2r1k1/4ppbp/B5p1/3P4/pp1qPB2/2n2Q1P/P4PP1/4RRK1 b - -"},
    {"\n\n LCT II-3,     mov = Dc5! \n",
     "r6k/pp4p1/2p1b3/3pP3/7q/P2B3r/1PP2Q1P/2K1R1R1 w - - "},
    {"\n\n LCT II-5,     mov = .. Ab5! \n",
     "2r2rk1/1p1bq3/p3p2p/3pPpp1/1P1Q4/P7/2P2PPP/2R1RBK1 b - - "},
    {"\n\n LCT II-6,     mov = .. e5! \n",
     "3r1bk1/p4ppp/Qp2p3/8/1P1B4/Pq2P1P1/2r2P1P/R3R1K1 b - -  "},
    {"\n\n LCT II-7,     mov = Cd1! \n",
     "r1b2r1k/pp2q1pp/2p2p2/2p1n2N/4P3/1PNP2QP/1PP2RP1/5RK1 w - - "},
    {"\n\n pos-1,     mov = Ae3! \n",
     "r1bqk1nr/pp1pppbp/2n3p1/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - -"},
    {"\n\n pos-2,     mov = .. Ab6! \n",
     "r1b1k1nr/ppp1qppp/2np4/2b1p3/2BPP3/2P2N2/PP3PPP/RNBQ1RK1 b - -"},
    {"\n\n pos-3,     mov = Ce6! \n",
     "1rbq1r2/4n1bk/1pn3pp/5p2/1p1p1N2/1Q1P2P1/3NPPBP/RR2B1K1 w - -"},
    {"\n\n pos-4,     mov = g4! \n",
     "2r3k1/5p1p/3p1p2/2pP3b/4P3/5N1P/5PP1/2R3K1 w - -"},
    {"\n\n pos-5,     mov = .. Ac8! \n",
     "rn1qkb1r/pp2pppp/5n2/3p1b2/3P4/1QN1P3/PP3PPP/R1B1KBNR b - -"},
};
// clang-format on

void run_test_suite() {
  // One minute, in milliseconds, as the move time for the whole run. It is set once before the
  // loop: a refused record resets the settings, but start_position_keeping_limits then puts this
  // value and max_depth back.
  move_time_ms = 60000;
  // A high depth limit leaves the move time as the bound that matters in most middlegame
  // positions, while small pawn endings may reach the depth first.
  max_depth = 64;
  // start_new_game sets this back to 0, so it does not carry over into a new game.
  test_mode = 1;
  // Goes through the table in its written order. TEST_POSITION_COUNT in the header must match the
  // number of rows: with a larger count the extra entries would hold null pointers, which fputs
  // cannot take.
  for (const TestPosition& position : test_positions) {
    // The label comes out before the search, so that the reader can compare the expected move with
    // the engine's answer; nothing here checks or scores it. fputs adds no line feed and reads no
    // format, so the labels bring their own line breaks and may contain a percent sign.
    std::fputs(position.label, stdout);
    // Replaces whatever position the previous search left, so the entries do not depend on each
    // other. A refused record prints an error and sets the start position; the loop does not
    // notice and searches that position under this label.
    setup_position(position.fen);
    // Has to come after the set-up, since the side differs from row to row: the first record has
    // Black to move, the second White.
    print_side_to_move();
    // Works on the position just set up and under the limits given above, so it must stay the last
    // step of each round.
    console_engine_move();
  }
}
