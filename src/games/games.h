#pragma once
// The entries of the items of the games menu, declared from its list (games/game_list.h): a game's
// is tw::<folder>_game, defined at the end of its folder's <folder>_game.cpp (the printed quiz's is
// in printing/print_quiz.h). Each runs its own menu until the player leaves it, and returns with
// session.games.back_to_main set when the player chose RETURN TO MAIN MENU.

#include "games/game_list.h"
#include "toolkit/session.h"

namespace tw {

#define TARNWICK_GAME_ENTRY(name, label, entry, ...) void entry(Session& session);
TARNWICK_GAMES(TARNWICK_GAME_ENTRY)
#undef TARNWICK_GAME_ENTRY

}  // namespace tw
