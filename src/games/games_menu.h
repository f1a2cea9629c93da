#pragma once
// The QUIZZES AND GAMES MENU behind the main menu's item of that name: the rows of
// games/game_list.h, then RETURN TO MAIN MENU.

#include <array>

#include "games/game_list.h"
#include "toolkit/session.h"

namespace tw {

#define TARNWICK_GAME_LABEL(name, label, ...) label,
// The menu's items, top to bottom.
inline constexpr std::array games_menu_labels{TARNWICK_GAMES(TARNWICK_GAME_LABEL)
                                                  TARNWICK_GAMES_MENU_RETURN};
#undef TARNWICK_GAME_LABEL

// Runs the chosen game or the printed quiz and shows the menu again, until RETURN TO MAIN MENU
// here or in a game (the back-to-main flag, which this menu clears).
void games_menu(Session& session);

}  // namespace tw
