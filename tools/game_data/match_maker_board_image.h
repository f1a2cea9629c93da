#pragma once
// "MatchScr.BAS", the board of MATCH MAKER, from its readable source: the 25 rows of characters
// between bars, a colour letter for every cell, and a legend of the letters.

#include <filesystem>
#include <string>

namespace tw::build {

// The 4000 cell bytes (character, attribute, row by row) of the source, checked against the places
// the game writes to: the card fields and card areas on the blue board, the two panels with one
// picture in rows 3-8 and 11-16, the prompt area.
std::string match_board_cells(const std::filesystem::path& source);

}  // namespace tw::build
