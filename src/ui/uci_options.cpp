// Hash sets the transposition table's size and Clear Hash empties both hash
// tables; Ponder only tells that the interface will send "go ponder"; Threads
// sets the threads of the next searches.
#include "ui/uci_options.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "board/hash_tables.h"
#include "board/position.h"
#include "search/threads.h"
#include "ui/line_reader.h"
#include "ui/number_field.h"
#include "ui/report.h"

int hash_mib = HASH_DEFAULT_MIB;

namespace {

constexpr int OPTION_TEXT_SIZE = 128;

// The words of an option's name and of its value (those after "value"),
// each joined by single blanks; longer texts than the buffers hold are cut.
void read_name_and_value(const char* rest, char* name, char* value) {
  char word[OPTION_TEXT_SIZE];
  name[0] = value[0] = 0;
  rest = next_word(rest, word, OPTION_TEXT_SIZE);
  if (std::strcmp(word, "name")) return;
  char* text = name;
  for (rest = next_word(rest, word, OPTION_TEXT_SIZE); word[0]; rest = next_word(rest, word, OPTION_TEXT_SIZE)) {
    if (text == name && !std::strcmp(word, "value")) {
      text = value;
      continue;
    }
    if (std::strlen(text) + std::strlen(word) + 2 > OPTION_TEXT_SIZE) break;
    if (text[0]) std::strcat(text, " ");
    std::strcat(text, word);
  }
}

void set_hash(const char* value) {
  int mib = 0;
  const char* text = value;
  bool readable = read_number(&text, &mib) && !*text;
  if (!readable || mib < 1 || mib > HASH_MAX_MIB) {
    info_string("setoption: Hash needs a whole number of MiB from 1 to %d, not \"%s\"; the table stays at %d MiB",
                HASH_MAX_MIB, value, hash_mib);
    return;
  }
  if (!resize_transposition_table(hash_entries_for(mib))) {
    info_string("setoption: no memory for a Hash of %d MiB; the table stays at %d MiB", mib, hash_mib);
    return;
  }
  hash_mib = mib;
  info_string("Hash %d MiB: %d entries", mib, tt_entry_count);
}

void set_threads(const char* value) {
  int threads;
  if (!read_whole_number(value, 1, MAX_SEARCH_THREADS, threads)) {
    info_string("setoption: Threads needs a whole number from 1 to %d, not \"%s\"; it stays at %d",
                MAX_SEARCH_THREADS, value, search_threads);
    return;
  }
  search_threads = threads;
}

void set_ponder(const char* value) {
  if (strcasecmp(value, "true") && strcasecmp(value, "false"))
    info_string("setoption: Ponder needs true or false, not \"%s\"", value);
}

}  // namespace

long long hash_entries_for(int mib) { return (static_cast<long long>(mib) << 20) / TT_ENTRY_BYTES; }

void print_uci_options() {
  std::printf("option name Hash type spin default %d min 1 max %d\n", HASH_DEFAULT_MIB, HASH_MAX_MIB);
  std::printf("option name Clear Hash type button\n");
  std::printf("option name Ponder type check default false\n");
  std::printf("option name Threads type spin default 1 min 1 max %d\n", MAX_SEARCH_THREADS);
}

void set_uci_option(const char* rest) {
  char name[OPTION_TEXT_SIZE];
  char value[OPTION_TEXT_SIZE];
  read_name_and_value(rest, name, value);
  // Interfaces may write an option's name in any case.
  if (!strcasecmp(name, "Hash"))
    set_hash(value);
  else if (!strcasecmp(name, "Clear Hash"))
    clear_hash_tables();
  else if (!strcasecmp(name, "Ponder"))
    set_ponder(value);
  else if (!strcasecmp(name, "Threads"))
    set_threads(value);
  else
    info_string("no option \"%s\": the engine has none", name);
}
