#pragma once
// PLOT SWAP: what the game says of itself (toolkit/game_record.h), and the names of the files it
// reads, which its loader, its screens, its data builder and its fuzz check use.

#include <string_view>

#include "toolkit/game_record.h"

namespace tw::plot_swap {

// The three levels, in the order of the menu: an event list each.
inline constexpr std::string_view level_files[] = {"BEGSWAP.DTA", "INTSWAP.DTA", "ADVSWAP.DTA"};

}  // namespace tw::plot_swap

namespace tw {

extern const GameRecord plot_swap_record;
void plot_swap_game(Session& session);  // the entry, at the end of plot_swap_game.cpp

}  // namespace tw
