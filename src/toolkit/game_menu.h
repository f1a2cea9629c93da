#pragma once
// The menu every game of the QUIZZES AND GAMES MENU opens with (the printed quiz's too): its own
// items, then RETURN TO GAMES MENU and RETURN TO MAIN MENU.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/session.h"

namespace tw {

inline constexpr std::string_view return_to_games_menu_label = "RETURN TO GAMES MENU";
inline constexpr std::string_view return_to_main_menu_label = "RETURN TO MAIN MENU";
inline constexpr std::string_view instructions_label = "INSTRUCTIONS";

struct GameMenu {
  std::string title;
  // The items before the two RETURN items, which the menu adds itself; one of them may be
  // "INSTRUCTIONS".
  std::vector<std::string> items;
  std::string instructions_file;  // in the data directory
  std::string instructions_title;
};

enum class GameMenuAction {
  play,          // an item of the game's own: `item` says which
  instructions,  // the instructions have been shown; the game shows its menu again
  leave,         // a RETURN item: return from the game (the back-to-main flag set for MAIN MENU)
};

struct GameMenuChoice {
  GameMenuAction action;
  int item;  // the item number chosen, 1..n
};

// Shows the menu on page 0 with run_menu and acts on the shared items: INSTRUCTIONS shows the
// instructions file with the notes viewer, RETURN TO MAIN MENU sets the back-to-main flag.
GameMenuChoice run_game_menu(Session& session, const GameMenu& menu);

}  // namespace tw
