/*
 * Copies a game's record of views into a menu that owns its strings, and applies its start
 * settings to the session.
 */
#include "toolkit/game_record.h"

#include <string>

#include "console/console.h"

namespace tw {

GameMenu game_menu(const GameRecord& record) {
  GameMenu menu{std::string(record.menu_title),
                {},
                std::string(record.instructions_file),
                std::string(record.instructions_title)};
  for (const std::string_view item : record.menu_items) menu.items.emplace_back(item);
  return menu;
}

void start_round(Session& session, const GameRecord& record) {
  if (record.start.reseed) session.console.randomize();
  // False leaves the flag as it stands; it does not turn sound off.
  if (record.start.sound_on) session.games.sound = true;
}

}  // namespace tw
