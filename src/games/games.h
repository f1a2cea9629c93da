#pragma once
// The six games of the games menu. Each runs its own menu until the player leaves it, and returns
// with session.games.back_to_main set when the player chose RETURN TO MAIN MENU.

#include "toolkit/session.h"

namespace tw {

void plot_swap_game(Session& session);
void match_maker_game(Session& session);
void quotation_quiz(Session& session);
void missing_words_game(Session& session);
void board_game(Session& session);
void hangman_game(Session& session);

}  // namespace tw
