#pragma once
// LOOK OUT, TOBRIK: what the game says of itself (toolkit/game_record.h), and the names of the
// files it reads, which its loader, its screens, its data builder and its fuzz check use.

#include <string_view>

#include "toolkit/game_record.h"

namespace tw::hangman {

inline constexpr std::string_view word_list_file = "HANGMAN.DTA";
inline constexpr std::string_view gallows_picture_file = "HANGMAN.PIC";

}  // namespace tw::hangman

namespace tw {

extern const GameRecord hangman_record;
void hangman_game(Session& session);  // the entry, at the end of hangman_game.cpp

}  // namespace tw
