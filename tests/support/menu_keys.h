#pragma once
// The keys that choose an item of the QUIZZES AND GAMES MENU by its label, so that a test reaches
// the same item whatever rows the list of the games gains or loses.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "games/games_menu.h"

namespace tw::testing {

// The place (1..) of `label` in the menu. A label the menu does not hold is a mistake of the test.
inline int games_menu_item(std::string_view label) {
  const std::vector<std::string> labels = games_menu_labels();
  for (std::size_t k = 0; k < labels.size(); ++k)
    if (labels[k] == label) return static_cast<int>(k) + 1;
  throw std::invalid_argument("the games menu has no item " + std::string(label));
}

// The Downs from the top item (where the bar starts) to `label`, then Enter.
inline std::string menu_keys_for(std::string_view label) {
  std::string keys;
  for (int k = 1; k < games_menu_item(label); ++k) keys += "{Down}";
  return keys + "{Enter}";
}

// The keys from the title sequence to `label` of the games menu: past the title, QUIZZES AND GAMES
// in the main menu, then the item.
inline std::string keys_to_game(std::string_view label) {
  return "{Esc}{Down}{Enter}" + menu_keys_for(label);
}

}  // namespace tw::testing
