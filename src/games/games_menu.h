#pragma once
// The QUIZZES AND GAMES MENU behind the main menu's item of that name.

#include "toolkit/session.h"

namespace tw {

// Runs the chosen game or the printed quiz and shows the menu again, until RETURN TO MAIN MENU
// here or in a game (the back-to-main flag, which this menu clears).
void games_menu(Session& session);

}  // namespace tw
