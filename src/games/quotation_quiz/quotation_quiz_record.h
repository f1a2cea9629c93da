#pragma once
// QUOTATION QUIZ: what the game says of itself (toolkit/game_record.h), and the names of the files
// it reads, which its loader, its screens, its data builder and its fuzz check use.

#include <string_view>

#include "toolkit/game_record.h"

namespace tw::quotation_quiz {

inline constexpr std::string_view quotation_file_name = "quotquiz.dta";

}  // namespace tw::quotation_quiz

namespace tw {

extern const GameRecord quotation_quiz_record;
void quotation_quiz_game(Session& session);  // the entry, at the end of quotation_quiz_game.cpp

}  // namespace tw
