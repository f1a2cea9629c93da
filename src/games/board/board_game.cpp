// TOBRIK'S JOURNEY: the game's menu, the loading of its data at the first start of play in a
// visit, and one game after another until a RETURN item is chosen.
#include "console/console.h"
#include "games/board/board_play.h"
#include "games/board/board_record.h"
#include "games/game_services.h"
#include "toolkit/speed_screen.h"

namespace tw::board {

namespace {

enum BoardMenuItem { play_the_game = 1, instructions, change_speed };

const GameMenu board_menu = game_menu(board_record);

void play(Session& session, BoardVisit& visit) {
  if (visit.needs_loading) {
    visit.needs_loading = false;
    show_loading_message(session, board_loading);
    visit.data = read_board_data(session);
    visit.items = read_item_index(session, "board");
  }
  play_board_game(session, visit);
}

// The game's menu, until the player leaves it.
void run_board_menu(Session& session) {
  BoardVisit visit;
  for (;;) {
    const GameMenuChoice choice = run_game_menu(session, board_menu);
    if (choice.action == GameMenuAction::leave) return;
    if (choice.action == GameMenuAction::instructions) continue;
    if (choice.item == change_speed) speed_screen(session);
    play(session, visit);
  }
}

}  // namespace

}  // namespace tw::board

namespace tw {

void board_game(Session& session) { board::run_board_menu(session); }

}  // namespace tw
