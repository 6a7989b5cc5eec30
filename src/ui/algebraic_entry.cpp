// Console moves: coordinates first, then every reading of an algebraic text.
#include "ui/algebraic_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/algebraic.h"
#include "board/make_move.h"
#include "board/move_text.h"
#include "ui/notation.h"

namespace {

// Two squares at the start, as a coordinate move begins.
bool reads_as_coordinates(const char* text) {
  return std::strlen(text) >= 4 && parse_square(text) != 0 && parse_square(text + 2) != 0;
}

}  // namespace

ConsoleMoveEntry enter_console_move(char* line) {
  if (reads_as_coordinates(line) || game_history_full())
    return enter_user_move(line) ? ConsoleMoveEntry::PLAYED : ConsoleMoveEntry::REFUSED;

  std::vector<std::string> named;
  for (const Move& m : algebraic_candidates(line)) {
    char coordinates[COORDINATE_TEXT_SIZE];
    named.push_back(coordinate_text(m, coordinates));
  }
  if (named.empty()) return ConsoleMoveEntry::REFUSED;
  if (named.size() == 1) {
    // The one move, played as its coordinates are.
    char text[COORDINATE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", named[0].c_str());
    return enter_user_move(text) ? ConsoleMoveEntry::PLAYED : ConsoleMoveEntry::REFUSED;
  }
  std::sort(named.begin(), named.end());
  std::fputs("Jugada ambigua:", stdout);
  for (const std::string& move : named) std::printf(" %s", move.c_str());
  std::fputs("\n", stdout);
  return ConsoleMoveEntry::AMBIGUOUS;
}
