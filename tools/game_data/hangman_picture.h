#pragma once
// The checks that tie HANGMAN.PIC to the hangman screen: the figure is in its block, the cells the
// game writes into are blank, and the five colour-3 fills that follow the figure's steps each paint
// something that stays in sight and nothing outside its own region.

#include <string>

#include "picture_language.h"

namespace tw {
class Console;
}

namespace tw::build {

// Throws BuildError naming the place (file:line) or the picture when a check fails:
// * places 1-5, one each, declare the rectangle that the fill after wrong guess 1-5 may paint;
// * the figure's block holds a figure (pixels other than colour 0);
// * the text cells the game writes (sound indicator, wrong letters, word row, message row) are
//   colour 0, so that nothing of the picture is left half written over;
// * the five steps, played as the game plays them (XOR the figure away, fill from x + 50, put it
//   down one step on), each fill changing only pixels inside its place and leaving at least
//   `min_fill_pixels_in_sight` of them outside the figure's new place.
void check_hangman_picture(const Console& console, const PictureDrawing& drawing,
                           const std::string& source_name);

inline constexpr int min_fill_pixels_in_sight = 200;

}  // namespace tw::build
