// The MAPS MENU: the interactive ranch map and the picture of the valley.
#include "console/console.h"
#include "shell/ranch_map.h"
#include "shell/screens.h"
#include "toolkit/submenu.h"
#include "toolkit/wait_key.h"

namespace tw {

namespace {

void show_valley(Session& session) {
  Console& console = session.console;
  console.set_mode(ScreenMode::graphics320);
  console.clear_screen();
  console.load_picture(session.config.data_directory.file("tarra.PIC"), 0);
  wait_key(session);
}

}  // namespace

void maps_menu(Session& session) {
  for (;;) {
    // Files are read whole and closed by their readers, so none is open when an item starts.
    switch (
        choose_from_menu(session, "MAPS MENU", {"THE RANCH", "TARRANDA", "RETURN TO MAIN MENU"})) {
      case 1:
        if (ranch_map(session) == RanchMapEnd::main_menu) return;
        break;
      case 2: show_valley(session); break;
      default: return;
    }
  }
}

}  // namespace tw
