#pragma once
// TOBRIK'S JOURNEY: what the game says of itself (toolkit/game_record.h), and the names of the
// files it reads, which its loader, its screens, its data builder and its fuzz check use.

#include <string_view>

#include "toolkit/game_record.h"

namespace tw::board {

inline constexpr std::string_view board_data_file = "BORDATA.DTA";
inline constexpr std::string_view board_picture_file = "Board.PIC";

}  // namespace tw::board

namespace tw {

extern const GameRecord board_record;
void board_game(Session& session);  // the entry, at the end of board_game.cpp

}  // namespace tw
