#pragma once
// MATCH MAKER: what the game says of itself (toolkit/game_record.h), and the names of the files it
// reads, which its loader, its screens, its data builder and its fuzz check use.

#include <string_view>

#include "toolkit/game_record.h"

namespace tw::match_maker {

inline constexpr std::string_view match_data_file = "MatchUp.DTA";

}  // namespace tw::match_maker

namespace tw {

extern const GameRecord match_maker_record;
void match_maker_game(Session& session);  // the entry, at the end of match_maker_game.cpp

}  // namespace tw
