#include "host/terminal_picture.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "console/cp437.h"
#include "console/graphics_text.h"

namespace tw {

namespace {

constexpr int page_columns = 80;
constexpr int page_rows = 25;
constexpr int graphics_palettes[2][3] = {{2, 4, 6}, {3, 5, 15}};

// Quadrant characters by the mask of their set quarters: upper left 1, upper right 2, lower left 4,
// lower right 8. 0 and 15 are drawn as blanks in one colour.
constexpr char32_t quadrants[16] = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

}  // namespace

int graphics_vga_colour(int value, int background, int palette) {
  if (value == 0) return background & 15;
  return graphics_palettes[palette & 1][(value - 1) & 3];
}

std::vector<TerminalCell> graphics_cells(const Console& console, int scale) {
  scale = std::max(1, scale);
  const int columns = page_columns * scale;
  const int rows = page_rows * scale;
  const DisplayState& display = console.display();
  const auto vga = [&](int value) {
    return graphics_vga_colour(value, display.graphics_background, display.graphics_palette);
  };
  const auto& video = console.video_memory();
  const auto pixel = [&](int x, int y) {
    const std::uint8_t byte = video[graphics_row_offset(y) + static_cast<std::size_t>(x / 4)];
    return (byte >> (6 - 2 * (x % 4))) & 3;
  };
  // The pixel value a block shows: a colour that covers an eighth of it wins over the background,
  // so that thin lines and curves stay visible; else the most common one.
  const auto block_value = [&](int x0, int x1, int y0, int y1) {
    x1 = std::max(x1, x0 + 1);
    y1 = std::max(y1, y0 + 1);
    int counts[4] = {};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ++counts[pixel(x, y)];
    const int total = (x1 - x0) * (y1 - y0);
    int best = 1;
    for (int value = 2; value <= 3; ++value)
      if (counts[value] > counts[best]) best = value;
    if (counts[best] * 8 < total && counts[0] > counts[best]) best = 0;
    return best;
  };

  std::vector<TerminalCell> cells(static_cast<std::size_t>(columns * rows));
  for (int row = 0; row < rows; ++row) {
    const int y0 = row * graphics_height / rows;
    const int y2 = (row + 1) * graphics_height / rows;
    const int y1 = std::max(y0 + 1, (y0 + y2) / 2);
    for (int column = 0; column < columns; ++column) {
      const int x0 = column * graphics_width / columns;
      const int x2 = (column + 1) * graphics_width / columns;
      const int x1 = std::max(x0 + 1, (x0 + x2) / 2);
      const std::array<int, 4> quarter = {block_value(x0, x1, y0, y1), block_value(x1, x2, y0, y1),
                                          block_value(x0, x1, y1, y2), block_value(x1, x2, y1, y2)};
      // Two colours a cell: the most common quarter is the background, the next the foreground,
      // and a quarter of a third colour takes the foreground.
      int counts[4] = {};
      for (int v : quarter) ++counts[v];
      int back = quarter[0];
      for (int v = 0; v < 4; ++v)
        if (counts[v] > counts[back]) back = v;
      int fore = -1;
      for (int v = 0; v < 4; ++v)
        if (v != back && counts[v] > 0 && (fore < 0 || counts[v] > counts[fore])) fore = v;
      int mask = 0;
      for (int q = 0; q < 4; ++q)
        if (quarter[static_cast<std::size_t>(q)] != back) mask |= 1 << q;
      TerminalCell& cell = cells[static_cast<std::size_t>(row * columns + column)];
      if (fore < 0) {
        cell = {U' ', vga(back), vga(back)};
      } else {
        cell = {quadrants[mask], vga(fore), vga(back)};
      }
    }
  }

  // The text of the grid as characters, over the blocks. A line of text (words with single blank
  // cells between them) is written as plain words from where it starts, on the middle row of its
  // grid row, over the paper of the two terminal columns that each of its characters covers.
  const auto uniform_value = [&](int row, int column) {
    const int first = pixel((column - 1) * 8, (row - 1) * 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (pixel((column - 1) * 8 + x, (row - 1) * 8 + y) != first) return -1;
    return first;
  };
  std::vector<bool> holds_character(cells.size());
  for (int r = 1; r <= graphics_text_rows; ++r) {
    for (int c = 1; c <= graphics_text_columns;) {
      const auto first = graphics_text_cell(video, r, c);
      if (!first) {
        ++c;
        continue;
      }
      std::vector<GraphicsTextCell> line{*first};
      int last = c;
      for (int k = c + 1; k <= graphics_text_columns; ++k) {
        if (const auto next = graphics_text_cell(video, r, k)) {
          line.push_back(*next);
          last = k;
          continue;
        }
        if (k < graphics_text_columns && uniform_value(r, k) == line.back().paper &&
            graphics_text_cell(video, r, k + 1)) {
          line.push_back({' ', line.back().ink, line.back().paper});
          continue;
        }
        break;
      }
      const int left_column = (c - 1) * 2 * scale;
      const int paper = vga(first->paper);
      for (int dy = 0; dy < scale; ++dy)
        for (int x = left_column; x < last * 2 * scale; ++x)
          cells[static_cast<std::size_t>(((r - 1) * scale + dy) * columns + x)] = {U' ', paper,
                                                                                   paper};
      // The words as written, a character a terminal column from where the line starts ("Press
      // Space", not "P r e s s"), the rest of its two columns a character left on its paper.
      const int text_row = (r - 1) * scale + (scale - 1) / 2;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const GraphicsTextCell& text = line[i];
        const int x = left_column + static_cast<int>(i);
        const auto at = static_cast<std::size_t>(text_row * columns + x);
        cells[at] = {cp437_to_unicode(text.character), vga(text.ink), vga(text.paper)};
        holds_character[at] = text.character != ' ';
      }
      c = last + 1;
    }
  }

  // Cursors: every cell whose middle they cover. A character there keeps its place on the cursor's
  // colour, so that no word the screen shows is hidden by a mark.
  for (const PixelRect& block : console.xor_blocks()) {
    for (int row = 0; row < rows; ++row) {
      const int middle_y = (2 * row + 1) * graphics_height / (2 * rows);
      if (middle_y < block.top || middle_y >= block.top + block.height) continue;
      for (int column = 0; column < columns; ++column) {
        const int middle_x = (2 * column + 1) * graphics_width / (2 * columns);
        if (middle_x < block.left || middle_x >= block.left + block.width) continue;
        const auto at = static_cast<std::size_t>(row * columns + column);
        if (holds_character[at])
          cells[at].background = marked_cursor_colour;
        else
          cells[at] = {U' ', marked_cursor_colour, marked_cursor_colour};
      }
    }
  }
  return cells;
}

}  // namespace tw
