// The SETUP MENU: after each screen the menu is shown again, until RETURN TO MAIN MENU.
#include "shell/screens.h"
#include "shell/setup_screens.h"
#include "toolkit/submenu.h"

namespace tw {

void setup_menu(Session& session) {
  for (;;) {
    switch (choose_from_menu(session, "SETUP MENU",
                             {"CHANGE TEXT COLOUR", "CHANGE MENU COLOUR", "CHANGE DRIVE/DIRECTORY",
                              "CHANGE SPEED", "CHANGE PRINTER", "RETURN TO MAIN MENU"})) {
      case 1: text_colour_screen(session); break;
      case 2: menu_colour_screen(session); break;
      case 3: directory_screen(session); break;
      case 4: speed_screen(session); break;
      case 5: printer_screen(session); break;
      default: return;
    }
  }
}

}  // namespace tw
