#pragma once
// The items of the QUIZZES AND GAMES MENU: the study games and the printed quiz, in menu order,
// one line each, naming the game. Each says all the rest of itself in its record, <name>_record
// (toolkit/game_record.h), in src/games/<name>/<name>_record.h (the printed quiz's in
// printing/print_quiz_record.h). Everything that goes through every game takes its rows from here:
// the games menu, the data builder's calls (build_<name>, tools/game_data/build_<name>.cpp), the
// fuzz targets and their seeds (CMakeLists.txt, scripts/fuzz and scripts/test), the fuzz regression
// replay, the tests of the menu, and the browser tests' way to a game (tests/web/menu_keys.js,
// which reads each row's label from its record's .cpp).
//
// The menu shows nine items at the most: eight rows here, with RETURN TO MAIN MENU below them.

#include <array>

#include "printing/print_quiz_record.h"  // the printed quiz's record, with its code below the games
#include "toolkit/game_record.h"

#define TARNWICK_GAMES(GAME) \
  GAME(plot_swap)            \
  GAME(match_maker)          \
  GAME(quotation_quiz)       \
  GAME(missing_words)        \
  GAME(board)                \
  GAME(hangman)              \
  GAME(print_quiz)

namespace tw {

#define TARNWICK_GAME_RECORD(name) extern const GameRecord name##_record;
TARNWICK_GAMES(TARNWICK_GAME_RECORD)
#undef TARNWICK_GAME_RECORD

#define TARNWICK_GAME_RECORD(name) &name##_record,
inline constexpr std::array game_list{TARNWICK_GAMES(TARNWICK_GAME_RECORD)};
#undef TARNWICK_GAME_RECORD

// The menu's last item, below the games.
inline constexpr std::string_view games_menu_return_label = "RETURN TO MAIN MENU";

}  // namespace tw
