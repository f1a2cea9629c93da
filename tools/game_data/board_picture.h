#pragma once
// The board picture (Board.PIC) and the board game's screen: the squares that the picture's places
// declare, and the checks that tie the picture to the places the game cuts out and draws over.

#include <string>
#include <vector>

#include "games/board/board_layout.h"
#include "picture_language.h"

namespace tw {
class Console;
}

namespace tw::build {

// The token blocks of squares 0-47: the picture's places in source order, one per square, each
// region the stretch of the journey the square belongs to. Throws BuildError naming the place
// (file:line) unless there are 48 places, each a 20 x 20 token block; the regions run from 1 to 7
// without going back or skipping one; no two squares overlap; and none overlaps the start block,
// the die window, the message box (with the prompt frame and the die strip inside it) or the sound
// indicator.
std::vector<board::PixelBox> board_squares(const PictureDrawing& drawing,
                                           const std::string& source_name);

// The checks of the drawn picture, besides those of board_squares. Throws BuildError unless:
// * every square has a white outline on its token block, and its inside shows its kind (cyan for a
//   good event, magenta for a bad one, black for any other square but the finish);
// * the start block is square 0 without the token: put over square 0 and the token drawn on it as
//   the game draws it, the picture is unchanged;
// * each die face in the strip shows its number of pips (separate areas of magenta) on a die that
//   is not blank, and the strip fits the die window;
// * the die window, the prompt frame area outside the strip and the sound indicator's cells are
//   blank (the message box saves and restores what it covers, so the rest of it may be drawn on).
void check_board_picture(const Console& console, const PictureDrawing& drawing,
                         const std::string& source_name);

}  // namespace tw::build
