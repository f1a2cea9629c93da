// The graphics screen as terminal cells: lettering as characters, pixels as quadrant blocks, XOR
// cursors marked.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/terminal_picture.h"

namespace tw {
namespace {

struct TerminalPictureTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  void SetUp() override {
    console.set_mode(ScreenMode::graphics320);
    console.set_graphics_colour(0, 1);  // black; cyan, magenta, white
  }
  static TerminalCell at(const std::vector<TerminalCell>& cells, int scale, int row, int column) {
    return cells[static_cast<std::size_t>(row * 80 * scale + column)];
  }
};

TEST_F(TerminalPictureTest, LetteringOnTheGridBecomesCharactersInItsColours) {
  // A word in colour 3 on a band of colour 2, as the treasure screen writes its word.
  console.draw_line(0, 8, 63, 15, 2, LineShape::filled_box);
  console.put_text_at(2, 2, "GOLD");  // grid columns 2-5, in the console's colour 3 on 0
  console.draw_line(8, 8, 15, 15, 2, LineShape::filled_box);  // G covered
  for (const int scale : {1, 2}) {
    const auto cells = graphics_cells(console, scale);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(80 * 25 * scale * scale));
    const int row = scale + (scale - 1) / 2;  // the middle row of grid row 2
    // "OLD" from grid column 3, two terminal columns a letter (exactly its cells at scale 1).
    const int start = 2 * 2 * scale;
    const char32_t expected[] = {U'O', U' ', U'L', U' ', U'D', U' '};
    for (int i = 0; i < 6; ++i) {
      const TerminalCell cell = at(cells, scale, row, start + i);
      EXPECT_EQ(cell.ch, expected[i]) << "scale " << scale << " column " << i;
      EXPECT_EQ(cell.foreground, 15) << i;  // white
      EXPECT_EQ(cell.background, 0) << i;
    }
    // The covered G is a magenta block; the band beside the word stays pixels.
    EXPECT_EQ(at(cells, scale, row, 2 * scale).background, 5);
    EXPECT_NE(at(cells, scale, row, 2 * scale).ch, U'G');
    EXPECT_EQ(at(cells, scale, row, 0).background, 5);
  }
}

TEST_F(TerminalPictureTest, WordsOfALineStayTogetherAtLargerScales) {
  console.put_text_at(3, 5, "AB CD");
  console.put_text_at(3, 12, "E");  // two blank cells before it: a line of its own
  const auto cells = graphics_cells(console, 2);
  const int row = 2 * 2;  // grid row 3, its first terminal row at scale 2
  std::u32string line;
  for (int column = 4 * 4; column < 4 * 4 + 10; ++column) line += at(cells, 2, row, column).ch;
  EXPECT_EQ(line, U"A B   C D ");
  EXPECT_EQ(at(cells, 2, row, 4 * 11).ch, U'E');
}

TEST_F(TerminalPictureTest, PixelsAreQuadrantsAndTheCursorIsYellow) {
  // Terminal cell (0, 0) at scale 1 covers pixels 0-3 x 0-7: its upper left quarter is 0-1 x 0-3.
  console.draw_line(0, 0, 1, 3, 1, LineShape::filled_box);
  // Cell (0, 1): the lower half in white.
  console.draw_line(4, 4, 7, 7, 3, LineShape::filled_box);
  GraphicsBlock block = console.get_block(100, 100, 110, 112);
  for (auto& pixel : block.pixels) pixel = 3;
  console.put_block(100, 100, block, PutMode::xor_bits);
  auto cells = graphics_cells(console, 1);
  EXPECT_EQ(at(cells, 1, 0, 0), (TerminalCell{U'\u2598', 3, 0}));
  EXPECT_EQ(at(cells, 1, 0, 1), (TerminalCell{U'\u2584', 15, 0}));
  EXPECT_EQ(at(cells, 1, 0, 2), (TerminalCell{U' ', 0, 0}));
  // The cells whose middles (x 2 + 4c, y 4 + 8r) the 11 x 13 block covers: x 100-110, y 100-112.
  for (int row = 11; row <= 14; ++row)
    for (int column = 24; column <= 28; ++column) {
      const bool covered = row >= 12 && row <= 13 && column >= 25 && column <= 27;
      EXPECT_EQ(at(cells, 1, row, column).background == marked_cursor_colour, covered)
          << row << ", " << column;
    }
  // A second put at the same place takes the cursor away; so does a box drawn over it whole.
  console.put_block(100, 100, block, PutMode::xor_bits);
  cells = graphics_cells(console, 1);
  EXPECT_NE(at(cells, 1, 12, 26).background, marked_cursor_colour);
  console.put_block(100, 100, block, PutMode::xor_bits);
  console.draw_line(99, 99, 111, 113, 0, LineShape::filled_box);
  EXPECT_TRUE(console.xor_blocks().empty());
  console.put_block(100, 100, block, PutMode::xor_bits);
  console.draw_line(101, 101, 111, 113, 0, LineShape::filled_box);  // not all of it
  EXPECT_EQ(console.xor_blocks().size(), 1u);
}

}  // namespace
}  // namespace tw
