#pragma once
// The drawing language of the picture sources (data/pictures/*.draw). One command a line, drawn
// with the console's own graphics operations on its 320 x 200 four-colour screen, so a picture
// looks exactly as the program will show it. Colours are 0-3 or their names on the screen the
// program shows pictures on (black background, palette 1): black, cyan, magenta, white.
//
//   # a comment (anywhere outside a quoted text)
//   line x1 y1 x2 y2 colour [dash PATTERN]     a line; PATTERN is 16 bits, e.g. 0xF0F0
//   box x1 y1 x2 y2 colour [dash PATTERN]      a rectangle outline
//   fill_box x1 y1 x2 y2 colour                a filled rectangle
//   path colour x1 y1 x2 y2 [x3 y3 ...]        lines joining the points in turn
//   circle x y radius colour                   a round circle (an ellipse in pixels)
//   paint x y colour [border COLOUR]           fills out to the border colour (default: colour)
//   pixel x y colour
//   text row column "TEXT"                     the screen's own text cell (8 x 8, colour 3, on 0)
//   label x y colour "TEXT" [scale N]          text at a pixel position, only its set pixels drawn
//   repeat count dx dy ... end                 the block drawn count times, moved dx, dy each time
//   place region x1 y1 x2 y2                   a place of a map: the rectangle it takes up in the
//                                              picture, checked by the builder of that picture
//
// Words must stay readable where a picture can only be shown coarsely (a terminal reads the text of
// the 40 x 25 grid back from the pixels): check_lettering fails a label at scale 1 that is off the
// 8 x 8 grid or does not read back as its text once the whole picture is drawn (something drawn
// into its cells), and a label at scale 2, too small for block lettering; scale 3 and up is
// lettering large enough to read as blocks.
//
// Points must lie on the screen. A fault in a source throws BuildError "file:line: reason".

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "builders.h"

namespace tw {
class Console;
}

namespace tw::build {

struct PicturePlace {
  int region = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive pixel bounds
  std::string where;                             // "file:line", for messages
};

// Words drawn by a text or label command, where they were drawn.
struct PictureWords {
  int x = 0, y = 0;  // pixel position of the first character
  int scale = 1;
  std::string text;
  std::string where;  // "file:line", for messages
};

struct PictureDrawing {
  std::vector<PicturePlace> places;
  std::vector<PictureWords> words;
};

// Selects the graphics screen of `console` (which clears it) and runs `source` on it. `source_name`
// names the source in error messages.
PictureDrawing draw_picture(Console& console, std::string_view source,
                            const std::string& source_name);
PictureDrawing draw_picture_file(Console& console, const std::filesystem::path& file);

// Fails (BuildError) unless every word of `drawing` reads as text, or as block lettering.
void check_lettering(const Console& console, const PictureDrawing& drawing);

// The whole of a source file; BuildError when it cannot be read.
std::string read_source_text(const std::filesystem::path& file);

}  // namespace tw::build
