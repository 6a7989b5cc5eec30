/*
 * Keeps one engine alive for a whole process and replays input after input through it. Start-up
 * must come first: it fills in the shared input_path, the one temporary file that each input
 * overwrites and that is then reopened as standard input. Position faults go to stderr, since
 * standard output is discarded, and end the process by abort.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/validate.h"
#include "eval/evaluate.h"
#include "search/alpha_beta.h"
#include "search/search_context.h"
#include "ui/session.h"
#include "ui/line_reader.h"

namespace {

constexpr int FUZZ_TT_ENTRIES = 1 << 12;

char input_path[] = "/tmp/tolvanda_fuzz_XXXXXX";

void remove_input_file() { std::remove(input_path); }

void start_quiet_engine() {
  int null_output = open("/dev/null", O_WRONLY);
  dup2(null_output, STDOUT_FILENO);
  close(null_output);
  start_new_game();
  tt_entry_count = FUZZ_TT_ENTRIES;
  int fd = mkstemp(input_path);
  if (fd < 0) std::abort();
  close(fd);
  std::atexit(remove_input_file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_quiet_engine();
  return 0;
}

void fresh_session() {
  start_new_game();
  xboard_mode = 0;
  std::memset(&search.ordering, 0, sizeof search.ordering);
  search.history_max = 0;
}

void feed_standard_input(const std::uint8_t* data, std::size_t size, const std::string& tail) {
  FILE* file = std::fopen(input_path, "wb");
  if (file == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fwrite(tail.data(), 1, tail.size(), file);
  std::fclose(file);
  // What the last input left unread goes with it.
  take_waiting_input();
  int fd = open(input_path, O_RDONLY);
  if (fd < 0) std::abort();
  dup2(fd, STDIN_FILENO);
  close(fd);
}

bool input_left() { return char_waiting(); }

void check_position(const char* after) {
  const char* fault = position_fault();
  if (fault == nullptr) return;
  // The precision from strcspn cuts the name at its first line end, keeping the report on one
  // line.
  std::fprintf(stderr, "position fault after %.*s: %s\n", static_cast<int>(std::strcspn(after, "\n")), after,
               fault);
  std::abort();
}

void exercise_position() {
  check_position("set-up");
  generate_moves();
  for (int i = pos.first_move[pos.search_ply]; i < pos.first_move[pos.search_ply + 1]; ++i) {
    make_move(i);
    if (king_safe_after_move()) {
      check_position("a legal move");
      evaluate(-32000, 32000);
    }
    // Needed for illegal moves too, as make_move has already played them before the king is
    // tested.
    unmake_move();
  }
  check_position("the moves taken back");
}

void with_shallow_searches(const std::function<void()>& command, const char* name) {
  int depth = max_depth;
  int capped = depth < FUZZ_SEARCH_DEPTH ? depth : FUZZ_SEARCH_DEPTH;
  max_depth = capped;
  command();
  // An unchanged cap means the command set no depth: from 6 the cap is 2, and 6 comes back, while
  // a command that sets 5 leaves 5.
  if (max_depth == capped) max_depth = depth;
  check_position(name);
}
