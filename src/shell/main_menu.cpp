/*
 * Runs the top-level menu as an endless loop: fill in the session's menu, let the user choose,
 * call the chosen screen and start again when it returns. Choosing QUIT is the normal way out; an
 * error raised by a screen passes straight through to the caller.
 */
#include "shell/main_menu.h"

#include <array>

#include "console/console.h"
#include "games/games_menu.h"
#include "shell/screens.h"
#include "toolkit/menu.h"
#include "toolkit/notes_viewer.h"

namespace tw {

namespace {

// The values are positions in the menu, so they must keep the order of main_menu_labels: the third
// label, "NOTES", is chosen as 3.
enum MainMenuItem {
  introduction = 1,
  quizzes_and_games,
  notes,
  maps,
  competition,
  setup,
  quit,
};

constexpr std::array<const char*, 7> main_menu_labels = {
    "INTRODUCTION", "QUIZZES AND GAMES", "NOTES", "MAPS", "COMPETITION", "SETUP", "QUIT",
};

}  // namespace

void main_menu(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.set_pages(0, 0);
    console.clear_screen();
    // Title, labels and count are set on every pass, so changes a chosen screen made to them do
    // not last.
    session.menu.title() = "MAIN MENU";
    for (std::size_t i = 0; i < main_menu_labels.size(); ++i)
      session.menu.label(static_cast<int>(i) + 1) = main_menu_labels[i];
    session.menu.item_count = static_cast<int>(main_menu_labels.size());

    switch (run_menu(session)) {
      case introduction: view_notes(session, "Intro.NTS", "Tarnwick - Introduction"); break;
      case quizzes_and_games: games_menu(session); break;
      case notes: notes_menu(session); break;
      case maps: maps_menu(session); break;
      case competition: view_notes(session, "Compet.NTS", "TARNWICK - COMPETITION"); break;
      case setup: setup_menu(session); break;
      case quit: console.clear_screen(); return;
    }
  }
}

}  // namespace tw
