#pragma once
// The submenus reached from the main menu. Each returns when the main menu is to be shown again.

#include "toolkit/session.h"

namespace tw {

void games_menu(Session& session);
void notes_menu(Session& session);
void maps_menu(Session& session);
void setup_menu(Session& session);

// The speed setting, shown as 25 - speed; Enter saves it. Also the board game's CHANGE SPEED.
void speed_screen(Session& session);

}  // namespace tw
