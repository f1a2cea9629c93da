#pragma once
// The highlighted-bar menu of the whole program.

#include "toolkit/session.h"

namespace tw {

// Draws session.menu as a full-screen framed menu and returns the item chosen with Enter (1..n).
int run_menu(Session& session);

}  // namespace tw
