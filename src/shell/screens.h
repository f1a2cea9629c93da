#pragma once
// The submenus reached from the main menu. Each returns when the main menu is to be shown again.

#include "toolkit/session.h"

namespace tw {

void notes_menu(Session& session);
void maps_menu(Session& session);
void setup_menu(Session& session);

}  // namespace tw
