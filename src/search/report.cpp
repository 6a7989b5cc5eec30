// Thinking lines, the engine's move, statistics and end-of-game texts.
#include "search/report.h"

#include <cstdio>
#include <cstdlib>

#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/root.h"
#include "search/time_control.h"
#include "search/tt.h"
#include "ui/notation.h"

namespace {

// These cap print_pv, which stops sooner if the variation is shorter.
constexpr int CONSOLE_PV_MOVES = 7;
constexpr int PROTOCOL_PV_MOVES = 11;

inline long elapsed_ms() { return static_cast<long>(clock_ms() - search_start_ms); }

// Walks row 0 of the table up to the entry whose from is 0, the end mark that save_pv copies along
// with the moves. Both squares go into one printf, so each needs its own buffer.
void print_pv(int max_moves) {
  char from[3], to[3];
  for (int i = 0; i < max_moves && ordering.pv_table[0][i].from != 0; ++i)
    std::printf("%s-%s ", square_text(ordering.pv_table[0][i].from, from),
                square_text(ordering.pv_table[0][i].to, to));
}

void print_console_thinking(int depth, int score, long seconds) {
  long minutes = 0;
  long divisor = seconds > 0 ? seconds : nodes;
  if (seconds > 60) minutes = seconds / 60;
  // With no full second elapsed and no nodes counted the divisor is still 0, and the integer
  // division below must not see that.
  if (divisor <= 0) divisor = 1;
  // Blanks out what print_progress_line left on this row; its carriage return put the cursor back
  // at the start without erasing anything.
  std::printf("                                                    \r");
  std::printf("%2d)  %2ld:%2ld  %5.2f %7ld n/s  ", depth, minutes, seconds - 60 * minutes,
              score / 100.0, (nodes + qnodes) / divisor);
  print_pv(CONSOLE_PV_MOVES);
  std::printf("\n");
}

}  // namespace

void print_thinking(int depth, int score) {
  // A stopped search gets a bare line break in either mode, with no depth, score or variation.
  if (stop_search) {
    std::printf("\n");
    return;
  }
  long seconds = elapsed_ms() / 1000;
  if (!xboard_mode) {
    print_console_thinking(depth, score, seconds);
    return;
  }
  // Time goes out in hundredths of a second (2500 ms prints as 250) and the score as the raw
  // integer, where the console shows 35 as 0.35.
  std::printf("%d %d %ld %ld    ", depth, score, elapsed_ms() / 10, nodes + qnodes);
  print_pv(PROTOCOL_PV_MOVES);
  std::printf("\n");
  // Output to a pipe is normally block-buffered, so without the flush the line could sit unseen
  // while the search runs on.
  std::fflush(stdout);
}

// Call this before the move is made: the console form reads the moving piece from its origin
// square. The sign of the board code is the side, hence the abs.
void announce_move(int index) {
  const Move& m = move_stack[index];
  char from[3], to[3];
  square_text(m.from, from);
  square_text(m.to, to);
  if (xboard_mode) {
    std::printf("move %s%s", from, to);
    if (m.promotion != 0) std::printf("%c", PROTOCOL_LETTERS[m.promotion]);
    std::printf("  \n");
    std::fflush(stdout);
    return;
  }
  std::printf("%c%s%c%s", CONSOLE_LETTERS[std::abs(board[m.from])], from,
              m.captured != 0 ? 'x' : '-', to);
  if (m.promotion != 0) std::printf("%c", CONSOLE_LETTERS[m.promotion]);
}

// For console use: under xboard_mode announce_move would print a complete "move" line for a move
// still being searched.
void print_progress_line(int index) {
  std::printf(" Ply (%2d)  Analizando..(%d) ", iteration_depth, index + 1);
  announce_move(index);
  std::printf(" \r  ");
}

void print_engine_move(int index) {
  std::printf("Mi jugada: ");
  announce_move(index);
  std::printf("                           \n ");
}

void print_statistics() {
  std::printf("\n H-Almacenadas = %6ld, H-probadas = %6ld,   H-exito = %6ld\n", tt_stores,
              tt_probes, tt_hits);
  std::printf(" nodos = %ld, q-nodos = %ld   total nodos = %ld \n", nodes, qnodes, nodes + qnodes);
  std::printf(" Evaluaciones cortas = %ld,  Evaluaciones completas = %ld\n", short_evals,
              full_evals);
  std::printf(" nulos probados = %ld, nulos exitos = %ld  \n", null_tried, null_cutoffs);
  long seconds = elapsed_ms() / 1000;
  // The rate appears from two whole seconds on, which also keeps the divisor above zero.
  if (seconds > 1)
    std::printf(" Crono = %ldseg, Pos/Seg = %ld\n", seconds, (nodes + qnodes) / seconds);
}

void print_no_legal_move(int in_check) {
  if (xboard_mode) {
    // In protocol mode only stalemate is reported here; mate returns silently.
    if (!in_check) {
      std::printf("1/2-1/2 {Stalemate}\n");
      std::fflush(stdout);
    }
    return;
  }
  std::printf(in_check ? "\n MATE!!...\n" : "\n TABLAS AHOGADO!!...\n");
}

void print_mate_announcement(int best) {
  if (best < MATE_SCORE - 30) return;
  // For example, best = MATE_SCORE - 6 gives n = 2, while MATE_SCORE - 2 and MATE_SCORE - 3 both
  // give 0 and take the mate text below.
  int n = (MATE_SCORE - 2 - best) / 2;
  if (n > 0)
    std::printf("\n MATE en %d  ", n);
  else
    std::printf(side_to_move == BLACK ? "\n blancas ganan JAQUE MATE   "
                                      : "\n negras ganan JAQUE MATE   ");
}
