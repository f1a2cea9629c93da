#pragma once
// The graphics screen as terminal cells: the text on its 40 x 25 grid as characters, the rest as
// Unicode quadrant blocks (2 x 2 colour blocks a cell), and the cursors that XOR puts draw marked
// in a colour no palette has, so they stay visible however coarse the cells.

#include <vector>

namespace tw {

class Console;

struct TerminalCell {
  char32_t ch = U' ';
  int foreground = 7;  // VGA colours 0-15
  int background = 0;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// Graphics pixel values 1-3 in palettes 0 and 1, as VGA colour numbers (the rasterizer's choice).
int graphics_vga_colour(int value, int background, int palette);

// The marked cursor's colour: bright yellow, in neither graphics palette.
inline constexpr int marked_cursor_colour = 14;

// The screen over `scale` x (80 x 25) cells, row by row. Each grid cell of text covers 2 x 1 cells
// at scale 1, its character in the first of them. At larger scales a line of text keeps two
// columns a character from its start, on the middle row of its grid row, so its words stay words.
std::vector<TerminalCell> graphics_cells(const Console& console, int scale);

}  // namespace tw
