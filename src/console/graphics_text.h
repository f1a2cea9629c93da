#pragma once
// The text a graphics screen shows, read back from its pixels: a cell of the 40 x 25 grid holds a
// character when its 8 x 8 pixels are exactly a glyph of the 8 x 8 font in one colour on another.
// Whatever a frontend or a dump shows as text therefore agrees with the pixels by construction: a
// box drawn over a word removes the word, a picture's own lettering on the grid reads as text.

#include <cstdint>
#include <optional>
#include <string>

#include "console/video_memory.h"

namespace tw {

struct GraphicsTextCell {
  std::uint8_t character = ' ';  // code page 437
  int ink = 3;                   // pixel values 0-3
  int paper = 0;
};

// The character in cell (row 1-25, column 1-40) of the graphics screen, if its pixels are one.
// Only letters, digits, punctuation and symbols count: the shade, block and line-drawing glyphs
// (176-223) and the blanks are shapes that pictures make by chance, and stay pixels. ('_' does
// count, as the games write it: a picture's line along the bottom pixel row of a grid row reads as
// underscores.)
std::optional<GraphicsTextCell> graphics_text_cell(const VideoMemory& video, int row, int column);

// The 40 characters of a grid row, a blank where a cell holds none.
std::string graphics_text_row(const VideoMemory& video, int row);

}  // namespace tw
