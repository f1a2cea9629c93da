/*
 * Maps one choice from a game's menu to an action, handling the shared items here and leaving the
 * game to loop.
 */
#include "toolkit/game_menu.h"

#include "toolkit/notes_viewer.h"
#include "toolkit/submenu.h"

namespace tw {

GameMenuChoice run_game_menu(Session& session, const GameMenu& menu) {
  std::vector<std::string> labels = menu.items;
  labels.emplace_back(return_to_games_menu_label);
  labels.emplace_back(return_to_main_menu_label);
  const int item = choose_from_menu(session, menu.title, labels);
  // Item numbers start at 1: with three own items, 4 is RETURN TO GAMES MENU, at index 3.
  const std::string& label = labels.at(static_cast<std::size_t>(item - 1));
  if (label == return_to_main_menu_label) {
    session.games.back_to_main = true;
    return {GameMenuAction::leave, item};
  }
  if (label == return_to_games_menu_label) return {GameMenuAction::leave, item};
  // Matched by exact text, so INSTRUCTIONS may stand anywhere among the game's items.
  if (label == instructions_label) {
    view_notes(session, menu.instructions_file, menu.instructions_title);
    return {GameMenuAction::instructions, item};
  }
  return {GameMenuAction::play, item};
}

}  // namespace tw
