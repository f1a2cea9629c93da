/*
 * Fills the shared menu description and hands control to run_menu, which works from the session.
 */
#include "toolkit/submenu.h"

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/menu.h"

namespace tw {

int choose_from_menu(Session& session, const std::string& title,
                     std::initializer_list<const char*> labels) {
  // The vector makes this call pick the other overload, which does the work.
  return choose_from_menu(session, title, std::vector<std::string>(labels.begin(), labels.end()));
}

int choose_from_menu(Session& session, const std::string& title,
                     const std::vector<std::string>& labels) {
  // Checked before anything is stored, so a refused list leaves the previous menu whole.
  if (labels.size() < 1 || labels.size() > menu_items_max)
    raise_error(error_code::subscript_out_of_range, "menu of " + std::to_string(labels.size()));
  MenuDescription& menu = session.menu;
  menu.title() = title;
  int item = 0;
  for (const std::string& label : labels) menu.label(++item) = label;
  // Labels beyond this count keep their text from an earlier menu.
  menu.item_count = item;
  session.console.set_pages(0, 0);
  return run_menu(session);
}

void clear_text_screen(Session& session) {
  session.console.set_pages(0, 0);
  session.console.clear_screen();
}

}  // namespace tw
