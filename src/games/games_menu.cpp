#include "games/games_menu.h"

#include <array>
#include <string>
#include <vector>

#include "games/games.h"
#include "printing/print_quiz.h"
#include "toolkit/submenu.h"

namespace tw {

namespace {

struct GamesMenuItem {
  const char* label;
  void (*run)(Session&);  // nullptr: back to the main menu
};

constexpr std::array<GamesMenuItem, 8> games_menu_items = {{
    {"PLOT SWAP", plot_swap_game},
    {"MATCH MAKER", match_maker_game},
    {"QUOTATION QUIZ", quotation_quiz},
    {"MISSING WORDS", missing_words_game},
    {"TOBRIK'S JOURNEY", board_game},
    {"LOOK OUT, TOBRIK", hangman_game},
    {"PRINT QUIZ", print_quiz},
    {"RETURN TO MAIN MENU", nullptr},
}};

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (const GamesMenuItem& item : games_menu_items) out.emplace_back(item.label);
  return out;
}

}  // namespace

void games_menu(Session& session) {
  for (;;) {
    const int chosen = choose_from_menu(session, "QUIZZES AND GAMES MENU", labels());
    const GamesMenuItem& item = games_menu_items.at(static_cast<std::size_t>(chosen - 1));
    if (item.run == nullptr) return;
    item.run(session);
    if (session.games.back_to_main) {
      session.games.back_to_main = false;
      return;
    }
  }
}

}  // namespace tw
