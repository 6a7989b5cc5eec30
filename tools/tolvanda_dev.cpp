// tolvanda-dev: the developer's and tester's view into the engine.
// Each subcommand is one function and one line of the table below.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "board/attacks.h"
#include "board/move_text.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/see.h"
#include "eval/evaluate.h"
#include "search/search_context.h"
#include "search/alpha_beta.h"
#include "search/quiescence.h"
#include "search/threads.h"
#include "search/time_manager.h"
#include "ui/notation.h"
#include "ui/number_field.h"
#include "ui/session.h"
#include "ui/setup.h"
#include "ui/test_suite.h"
#include "ui/xboard.h"

namespace {

constexpr int EXIT_USAGE = 2;

int usage_error(const char* message) {
  std::fprintf(stderr, "tolvanda-dev: %s\n", message);
  return EXIT_USAGE;
}

bool load_fen(const char* fen) { return try_setup_position(fen) == 1; }

bool read_fen_and_depth(char** args, int& depth) {
  if (!load_fen(args[0])) return false;
  return read_whole_number(args[1], 0, MAX_PLY - 1, depth);
}

void print_move(const Move& m, const char* suffix) {
  char text[COORDINATE_TEXT_SIZE];
  std::printf("%s%s", coordinate_text(m, text), suffix);
}

double elapsed_ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int run_perft(char** args) {
  int depth;
  if (!read_fen_and_depth(args, depth)) return usage_error("perft needs a legal FEN and a depth 0..63");
  auto start = std::chrono::steady_clock::now();
  std::uint64_t leaves = perft(depth);
  double ms = elapsed_ms(start);
  std::printf("%" PRIu64 "\n", leaves);
  std::fprintf(stderr, "time %.0f ms, %.0f nodes per second\n", ms,
               ms > 0 ? static_cast<double>(leaves) * 1000.0 / ms : 0.0);
  return 0;
}

int run_divide(char** args) {
  int depth;
  if (!read_fen_and_depth(args, depth) || depth < 1)
    return usage_error("divide needs a legal FEN and a depth 1..63");
  generate_moves();
  std::uint64_t total = 0;
  for (int i = pos.first_move[0]; i < pos.first_move[1]; ++i) {
    make_move(i);
    if (king_safe_after_move()) {
      std::uint64_t leaves = perft(depth - 1);
      total += leaves;
      print_move(pos.move_stack[i], ": ");
      std::printf("%" PRIu64 "\n", leaves);
    }
    unmake_move();
  }
  std::printf("total: %" PRIu64 "\n", total);
  return 0;
}

int run_key(char** args) {
  if (!load_fen(args[0])) return usage_error("key needs a legal FEN");
  std::printf("%016" PRIx64 "\n", pos.position_key);
  return 0;
}

// The move must be one of the generator's captures of a piece on the target square.
int run_see(char** args) {
  if (!load_fen(args[0])) return usage_error("see needs a legal FEN");
  char text[8] = {};
  std::strncpy(text, args[1], sizeof text - 1);
  for (char* c = text; *c != 0; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  int from = std::strlen(text) >= 4 ? parse_square(text) : 0;
  int to = std::strlen(text) >= 4 ? parse_square(text + 2) : 0;
  generate_moves();
  for (int i = pos.first_move[0]; i < pos.first_move[1]; ++i) {
    const Move& m = pos.move_stack[i];
    if (m.from == from && m.to == to && m.captured != 0 && m.ep_victim == 0) {
      std::printf("%d\n", static_exchange(from, to));
      return 0;
    }
  }
  return usage_error("see needs a capture of the side to move, e.g. e4d5");
}

// The evaluation's groups of terms for each side, then its score alone from
// the side to move's view. A dedicated endgame routine or a draw by lack of
// mating material answers without a board scan, so there are no groups then.
int run_eval(char** args) {
  if (!load_fen(args[0])) return usage_error("eval needs a legal FEN");
  static const char* const group_names[EVAL_GROUP_COUNT] = {"pawns", "pieces", "king and development",
                                                            "balance and extras"};
  const long scans = eval_counters.full_evals;
  EvalState e{};
  const int score = evaluate(-32000, 32000, e);
  if (eval_counters.full_evals == scans) {
    std::printf("no term groups: dedicated endgame routine or no mating material\n");
  } else {
    std::printf("%-22s %6s %6s\n", "", "White", "Black");
    std::printf("%-22s %6d %6d\n", "material", pos.material[WHITE], pos.material[BLACK]);
    for (int g = 0; g < EVAL_GROUP_COUNT; ++g)
      std::printf("%-22s %6d %6d\n", group_names[g], e.group_score[WHITE][g],
                  e.group_score[BLACK][g]);
    std::printf("%-22s %6d %6d\n", "positional total", e.white_score, e.black_score);
    std::printf("%-22s %6d  (side to move, after scaling)\n", "material balance", e.material_balance);
  }
  std::printf("%d\n", score);
  return 0;
}

// One search in protocol form to a depth limit, with no time limit; taken as
// the first search of a game, it ignores whatever arrives on standard input.
// Returns the nodes it visited.
long search_to_depth(int depth) {
  max_depth = depth;
  move_time_ms = NO_TIME_LIMIT_MS;
  new_game_marker = 2;
  xboard_engine_move();
  const NodeCounts helpers = helper_node_counts();
  return search.nodes + search.qnodes + helpers.nodes + helpers.qnodes;
}

int run_search(char** args) {
  int depth;
  if (!read_fen_and_depth(args, depth)) return usage_error("search needs a legal FEN and a depth 0..63");
  int plies = pos.game_ply;
  long visited = search_to_depth(depth);
  if (pos.game_ply == plies) {
    std::printf("bestmove none nodes %ld\n", visited);
    return 0;
  }
  const UndoRecord& played = pos.undo_stack[pos.game_ply - 1];
  std::printf("bestmove ");
  print_move({played.from, played.to, played.captured, played.promotion, played.castle,
              played.ep_victim, 0},
             "");
  std::printf(" nodes %ld\n", visited);
  return 0;
}

constexpr int BENCH_DEPTH = 10;

// Every built-in test position on the tables its setup leaves; the searches'
// own output goes to /dev/null and only the searches are timed. The node total
// is the engine's signature. Given a thread count, each position's nodes and
// time to the depth are printed too, all threads counted.
int run_bench(char** args) {
  int depth = BENCH_DEPTH;
  if (args[0] != nullptr && !read_whole_number(args[0], 1, MAX_PLY - 1, depth))
    return usage_error("bench takes a depth 1..63");
  const bool per_position = args[0] != nullptr && args[1] != nullptr;
  if (per_position && !read_whole_number(args[1], 1, MAX_SEARCH_THREADS, search_threads))
    return usage_error("bench takes a thread count 1..64");
  std::fflush(stdout);
  int kept_stdout = dup(STDOUT_FILENO);
  int null_output = open("/dev/null", O_WRONLY);
  dup2(null_output, STDOUT_FILENO);
  close(null_output);
  long total = 0;
  double search_ms = 0;
  std::vector<std::pair<long, double>> figures;
  for (const TestPosition& position : test_positions) {
    setup_position(position.fen);
    auto start = std::chrono::steady_clock::now();
    long nodes = search_to_depth(depth);
    double ms = elapsed_ms(start);
    total += nodes;
    search_ms += ms;
    figures.emplace_back(nodes, ms);
  }
  long ms = static_cast<long>(search_ms);
  std::fflush(stdout);
  dup2(kept_stdout, STDOUT_FILENO);
  close(kept_stdout);
  if (per_position)
    for (std::size_t i = 0; i < figures.size(); ++i)
      std::printf("position %zu nodes %ld time_ms %.1f\n", i + 1, figures[i].first, figures[i].second);
  std::printf("nodes %ld time_ms %ld nps %ld\n", total, ms, ms > 0 ? total * 1000 / ms : 0);
  return 0;
}

struct Subcommand {
  const char* name;
  int argument_count;
  const char* usage;
  int (*run)(char** args);
  int optional_count = 0;  // trailing arguments that may be left out
};

const Subcommand subcommands[] = {
    {"perft", 2, "perft \"<FEN>\" <depth>", run_perft},
    {"divide", 2, "divide \"<FEN>\" <depth>", run_divide},
    {"key", 1, "key \"<FEN>\"", run_key},
    {"see", 2, "see \"<FEN>\" <move>", run_see},
    {"eval", 1, "eval \"<FEN>\"", run_eval},
    {"search", 2, "search \"<FEN>\" <depth>", run_search},
    {"bench", 2, "bench [depth] [threads]", run_bench, 2},
};

int print_usage() {
  std::fprintf(stderr, "usage: tolvanda-dev");
  for (const Subcommand& command : subcommands) std::fprintf(stderr, " | %s", command.usage);
  std::fprintf(stderr, "\n");
  return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return print_usage();
  for (const Subcommand& command : subcommands) {
    if (std::strcmp(argv[1], command.name) != 0) continue;
    int given = argc - 2;
    if (given > command.argument_count || given < command.argument_count - command.optional_count) {
      std::fprintf(stderr, "usage: tolvanda-dev %s\n", command.usage);
      return EXIT_USAGE;
    }
    start_new_game();
    return command.run(argv + 2);
  }
  return print_usage();
}
