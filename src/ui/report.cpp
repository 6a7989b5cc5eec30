// Thinking lines, the engine's move, statistics and end-of-game texts.
#include "ui/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/move_text.h"
#include "board/movegen.h"
#include "board/position.h"
#include "search/score.h"

namespace {

// Counts moves, each a pair of squares, not plies of search depth; a shorter variation ends
// earlier.
constexpr int CONSOLE_PV_MOVES = 7;
constexpr int PROTOCOL_PV_MOVES = 11;

// Prints the variation as "from-to" pairs. A pair whose from is 0 marks the end, and max_moves
// bounds the walk when no such pair comes sooner.
void print_pv(const MovePair* pv, int max_moves) {
  // Two buffers, because one printf call uses both texts; a shared one would show the same square
  // twice.
  char from[SQUARE_TEXT_SIZE], to[SQUARE_TEXT_SIZE];
  for (int i = 0; i < max_moves && pv[i].from != 0; ++i)
    std::printf("%s-%s ", square_text(pv[i].from, from), square_text(pv[i].to, to));
}

// A search that is stopping ends the line it was in instead.
bool stopping_line(const Thinking& line) {
  // The progress line ends in a carriage return without a line feed, so this line feed keeps later
  // output from overwriting it.
  if (line.stopping) std::printf("\n");
  return line.stopping;
}

// Moves to the mate, as UCI counts them: negative when the engine is mated.
int mate_moves(int score) {
  // Scores count plies from MATE_SCORE, and two plies make a move. MATE_SCORE - 3 gives (3 + 1) /
  // 2 = 2; -(MATE_SCORE - 4) gives -4 / 2 = -2.
  return score > 0 ? (MATE_SCORE - score + 1) / 2 : -(MATE_SCORE + score) / 2;
}

// The variation in coordinate form. The table keeps only the squares, so the
// pieces are followed on a copy of the board: a pawn that reaches the last
// rank is taken to become a queen.
void print_coordinate_pv(const MovePair* pv) {
  // Ten squares to a row with a border around the board: a1 is 21 and h8 is 98. The copy lets the
  // line be played through without touching the game position.
  int squares[120];
  std::memcpy(squares, pos.board, sizeof squares);
  for (int i = 0; i < MAX_PLY && pv[i].from != 0; ++i) {
    Move m{};
    m.from = pv[i].from;
    m.to = pv[i].to;
    int piece = squares[m.from];
    // Black pieces are negative, hence abs. Pawns never move backwards, so either edge rank means
    // promotion and the colour needs no test.
    if (std::abs(piece) == PAWN && (m.to >= A8 || m.to <= H1)) m.promotion = QUEEN;
    // The queen replaces the pawn on the copy, with the pawn's sign, so that its later moves in
    // the line get no promotion letter.
    squares[m.to] = m.promotion != 0 ? (piece > 0 ? QUEEN : -QUEEN) : piece;
    squares[m.from] = EMPTY;
    char text[COORDINATE_TEXT_SIZE];
    std::printf(" %s", coordinate_text(m, text));
  }
}

// The index points into the move stack, so the move must be printed before another generated list
// overwrites that entry.
void print_console_move(int index) {
  char text[CONSOLE_MOVE_TEXT_SIZE];
  std::printf("%s", console_move_text(pos.move_stack[index], text));
}

}  // namespace

void print_console_thinking(const Thinking& line) {
  if (stopping_line(line)) return;
  long seconds = line.elapsed_ms / 1000;
  long minutes = 0;
  long divisor = seconds > 0 ? seconds : line.nodes;
  if (seconds > 60) minutes = seconds / 60;
  // Keeps the division below defined when no whole second has passed and no node is counted.
  if (divisor <= 0) divisor = 1;
  // Blanks out the progress line, then returns to its start so that the thinking line is written
  // over it.
  std::printf("                                                    \r");
  std::printf("%2d)  %2ld:%2ld  %5.2f %7ld n/s  ", line.depth, minutes, seconds - 60 * minutes,
              line.score / 100.0, (line.nodes + line.qnodes) / divisor);
  print_pv(line.pv, CONSOLE_PV_MOVES);
  std::printf("\n");
}

// Time goes out in hundredths of a second, so 2500 ms prints as 250. The flush matters because
// output to a pipe is buffered and the interface would otherwise see the line late.
void print_protocol_thinking(const Thinking& line) {
  if (stopping_line(line)) return;
  std::printf("%d %d %ld %ld    ", line.depth, line.score, line.elapsed_ms / 10,
              line.nodes + line.qnodes);
  print_pv(line.pv, PROTOCOL_PV_MOVES);
  std::printf("\n");
  std::fflush(stdout);
}

void print_uci_thinking(const Thinking& line) {
  // A line cut short holds no score worth sending.
  if (line.stopping) return;
  long ms = line.elapsed_ms;
  long total = line.nodes + line.qnodes;
  std::printf("info depth %d score ", line.depth);
  if (is_mate_score(line.score))
    std::printf("mate %d", mate_moves(line.score));
  else
    std::printf("cp %d", line.score);
  // Multiplying before dividing keeps the speed right below a second: 50000 nodes in 250 ms give
  // 200000. A time of 0 ms counts as 1 to avoid dividing by zero.
  std::printf(" time %ld nodes %ld nps %ld pv", ms, total, total * 1000 / (ms > 0 ? ms : 1));
  print_coordinate_pv(line.pv);
  std::printf("\n");
  std::fflush(stdout);
}

void print_protocol_move(int index) {
  char text[COORDINATE_TEXT_SIZE];
  std::printf("move %s  \n", coordinate_text(pos.move_stack[index], text));
  std::fflush(stdout);
}

// The index counts from 0 and is shown from 1. The closing carriage return lets the next output
// overwrite this line.
void print_progress_line(int depth, int index) {
  std::printf(" Ply (%2d)  Analizando..(%d) ", depth, index + 1);
  print_console_move(index);
  std::printf(" \r  ");
}

void print_engine_move(int index) {
  std::printf("Mi jugada: ");
  print_console_move(index);
  // The trailing blanks cover what is left of a longer progress line.
  std::printf("                           \n ");
}

void print_statistics(const SearchStatistics& c) {
  std::printf("\n H-Almacenadas = %6ld, H-probadas = %6ld,   H-exito = %6ld\n", c.tt_stores,
              c.tt_probes, c.tt_hits);
  std::printf(" nodos = %ld, q-nodos = %ld   total nodos = %ld \n", c.nodes, c.qnodes,
              c.nodes + c.qnodes);
  std::printf(" Evaluaciones cortas = %ld,  Evaluaciones completas = %ld\n", c.short_evals,
              c.full_evals);
  std::printf(" nulos probados = %ld, nulos exitos = %ld  \n", c.null_tried, c.null_cutoffs);
  long seconds = c.elapsed_ms / 1000;
  // The speed appears from two whole seconds on, which also keeps the divisor above zero.
  if (seconds > 1)
    std::printf(" Crono = %ldseg, Pos/Seg = %ld\n", seconds, (c.nodes + c.qnodes) / seconds);
}

void print_console_no_legal_move(bool in_check) {
  std::printf(in_check ? "\n MATE!!...\n" : "\n TABLAS AHOGADO!!...\n");
}

void print_protocol_stalemate() {
  std::printf("1/2-1/2 {Stalemate}\n");
  std::fflush(stdout);
}

// Silent for scores below MATE_SCORE - 30, and so when the engine itself is being mated.
// MATE_SCORE - 4 gives (4 - 2) / 2 = 1 move to go; MATE_SCORE - 2 gives 0, mate on the board. The
// move has been made by then, so the side to move is the mated one.
void print_mate_announcement(int best) {
  if (best < MATE_SCORE - 30) return;
  int n = (MATE_SCORE - 2 - best) / 2;
  if (n > 0)
    std::printf("\n MATE en %d  ", n);
  else
    std::printf(pos.side_to_move == BLACK ? "\n blancas ganan JAQUE MATE   "
                                          : "\n negras ganan JAQUE MATE   ");
}

// Prefix, text and line feed form one protocol line, so the format should hold no line feed of its
// own.
void info_string(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::printf("info string ");
  std::vprintf(format, args);
  std::printf("\n");
  std::fflush(stdout);
  va_end(args);
}
