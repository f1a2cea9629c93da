#pragma once
// MISSING WORDS: what the game says of itself (toolkit/game_record.h), and the passages it reads
// (passage_list.h), which its loader, its screens, its data builder and its fuzz check use.

#include "games/missing_words/passage_list.h"
#include "toolkit/game_record.h"

namespace tw {

extern const GameRecord missing_words_record;
void missing_words_game(Session& session);  // the entry, at the end of missing_words_game.cpp

}  // namespace tw
