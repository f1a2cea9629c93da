/*
 * Shows the games menu in a loop and runs the function that stands at the chosen place. The labels
 * and the functions are expanded from the same list, which keeps their order in step.
 */
#include "games/games_menu.h"

#include <array>
#include <string>
#include <vector>

#include "games/games.h"
#include "printing/print_quiz.h"
#include "toolkit/submenu.h"

namespace tw {

namespace {

// Each row leaves its own trailing comma, so nullptr follows as the last element.
#define TARNWICK_GAME_ENTRY(name, label, entry, ...) entry,
// What each item runs, in the order of the labels; RETURN TO MAIN MENU runs nothing.
constexpr std::array<void (*)(Session&), games_menu_labels.size()> games_menu_entries{
    TARNWICK_GAMES(TARNWICK_GAME_ENTRY) nullptr};
#undef TARNWICK_GAME_ENTRY
static_assert(games_menu_labels.size() <= menu_items_max,
              "the games menu holds more items than a menu can show");

std::vector<std::string> labels() { return {games_menu_labels.begin(), games_menu_labels.end()}; }

}  // namespace

void games_menu(Session& session) {
  for (;;) {
    const int chosen = choose_from_menu(session, "QUIZZES AND GAMES MENU", labels());
    // Choices count from 1 and the table from 0; at() throws for a number outside it.
    void (*const run)(Session&) = games_menu_entries.at(static_cast<std::size_t>(chosen - 1));
    if (run == nullptr) return;
    run(session);
    if (session.games.back_to_main) {
      // Cleared before leaving, or the next visit would end after its first game.
      session.games.back_to_main = false;
      return;
    }
  }
}

}  // namespace tw
