#pragma once
// The speed setting screen of SETUP, which the board game's CHANGE SPEED item calls too.

#include "toolkit/session.h"

namespace tw {

// Shows the speed setting as 25 - speed; the arrows change it, Enter saves it to the
// configuration file, Esc leaves it as it was.
void speed_screen(Session& session);

}  // namespace tw
