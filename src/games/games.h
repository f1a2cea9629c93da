#pragma once
// The entries of the games of the games menu (games/game_list.h), each <folder>_game. Each runs
// its own menu until the player leaves it, and returns with session.games.back_to_main set when
// the player chose RETURN TO MAIN MENU.

#include "toolkit/session.h"

namespace tw {

void plot_swap_game(Session& session);
void match_maker_game(Session& session);
void quotation_quiz_game(Session& session);
void missing_words_game(Session& session);
void board_game(Session& session);
void hangman_game(Session& session);

}  // namespace tw
