/*
 * Shows the games menu in a loop and runs the record's entry for each choice, until the player
 * picks the return item or a game comes back with the back-to-main flag set.
 */
#include "games/games_menu.h"

#include <string>
#include <vector>

#include "toolkit/submenu.h"

namespace tw {

static_assert(game_list.size() + 1 <= menu_items_max,
              "the games menu holds more items than a menu can show");

std::vector<std::string> games_menu_labels() {
  std::vector<std::string> labels;
  for (const GameRecord* game : game_list) labels.emplace_back(game->label);
  labels.emplace_back(games_menu_return_label);
  return labels;
}

void games_menu(Session& session) {
  const std::vector<std::string> labels = games_menu_labels();
  for (;;) {
    const auto chosen =
        static_cast<std::size_t>(choose_from_menu(session, "QUIZZES AND GAMES MENU", labels));
    // Choices count from 1 in label order: with seven games, 7 is the last game and 8 the return
    // item.
    if (chosen > game_list.size()) return;  // RETURN TO MAIN MENU
    game_list.at(chosen - 1)->entry(session);
    if (session.games.back_to_main) {
      session.games.back_to_main = false;
      return;
    }
  }
}

}  // namespace tw
