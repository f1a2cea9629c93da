// Screens of the main menu that are not built yet. Each reports the unexpected error, so the menu
// shows every item from the start; a screen's own file replaces its line here when it lands.

#include "console/errors.h"
#include "shell/screens.h"

namespace tw {

void games_menu(Session&) { raise_error(error_code::internal_error, "games menu not built"); }

}  // namespace tw
