#pragma once
// The main menu: the root of the menu tree, and where the program resumes after an error.

#include "toolkit/session.h"

namespace tw {

// Shows the main menu and carries out each choice, redrawing the menu from scratch after it, until
// the user chooses QUIT: then clears the screen in the current colours and returns.
void main_menu(Session& session);

}  // namespace tw
