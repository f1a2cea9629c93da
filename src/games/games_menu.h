#pragma once
// The QUIZZES AND GAMES MENU behind the main menu's item of that name: the labels of the records
// of games/game_list.h, then RETURN TO MAIN MENU.

#include <string>
#include <vector>

#include "games/game_list.h"
#include "toolkit/session.h"

namespace tw {

// The menu's items, top to bottom.
std::vector<std::string> games_menu_labels();

// Runs the chosen game or the printed quiz and shows the menu again, until RETURN TO MAIN MENU
// here or in a game (the back-to-main flag, which this menu clears).
void games_menu(Session& session);

}  // namespace tw
