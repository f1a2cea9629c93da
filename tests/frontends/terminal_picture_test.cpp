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
    // "OLD" as a plain word from where grid column 3 starts, the rest of its cells its paper.
    const int start = 2 * 2 * scale;
    const char32_t expected[] = {U'O', U'L', U'D', U' ', U' ', U' '};
    for (int i = 0; i < 6; ++i) {
      const TerminalCell cell = at(cells, scale, row, start + i);
      EXPECT_EQ(cell.ch, expected[i]) << "scale " << scale << " column " << i;
      if (i < 3) {
        EXPECT_EQ(cell.foreground, 15) << i;  // white
      }
      EXPECT_EQ(cell.background, 0) << i;
    }
    // The covered G is a magenta block; the band beside the word stays pixels.
    EXPECT_EQ(at(cells, scale, row, 2 * scale).background, 5);
    EXPECT_NE(at(cells, scale, row, 2 * scale).ch, U'G');
    EXPECT_EQ(at(cells, scale, row, 0).background, 5);
  }
}

TEST_F(TerminalPictureTest, WordsOfALineAreWrittenAsPlainWordsAtEveryScale) {
  console.put_text_at(3, 5, "AB CD");
  console.put_text_at(3, 12, "E");  // two blank cells before it: a line of its own
  const auto cells = graphics_cells(console, 2);
  const int row = 2 * 2;  // grid row 3, its first terminal row at scale 2
  std::u32string line;
  for (int column = 4 * 4; column < 4 * 4 + 10; ++column) line += at(cells, 2, row, column).ch;
  EXPECT_EQ(line, U"AB CD     ");
  EXPECT_EQ(at(cells, 2, row, 4 * 11).ch, U'E');
}

TEST_F(TerminalPictureTest, PixelsAreQuadrantsAndTheCursorIsYellow) {
  // Terminal cell (0, 0) at scale 1 covers pixels 0-3 x 0-7: its upper left quarter is 0-1 x 0-3.
  console.draw_line(0, 0, 1, 3, 1, LineShape::filled_box);
  // Cell (0, 1): the lower half in white.
  console.draw_line(4, 4, 7, 7, 3, LineShape::filled_box);
  GraphicsBlock block = console.get_block(100, 100, 110, 112);
  for (auto& pixel : block.pixels) pixel = 3;
  // A cursor is put over the picture: here a box of colour 1.
  const auto draw_ground = [&] { console.draw_line(100, 100, 110, 112, 1, LineShape::filled_box); };
  draw_ground();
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
  draw_ground();
  console.put_block(100, 100, block, PutMode::xor_bits);
  console.draw_line(101, 101, 111, 113, 0, LineShape::filled_box);  // not all of it
  EXPECT_EQ(console.xor_blocks().size(), 1u);
}

TEST_F(TerminalPictureTest, OnlyXorPutsOverThePictureThatLeaveItShowingAreCursors) {
  // A block of colour 1 on a picture of colour 2 (pixels 40-51 x 40-51), its ground, or nothing.
  GraphicsBlock block = console.get_block(40, 40, 51, 51);
  for (auto& pixel : block.pixels) pixel = 1;
  struct Case {
    const char* what;
    bool picture_under;        // colour 2 there before the put
    bool block_is_the_ground;  // the put takes what the place shows
    bool cursor;
  };
  for (const Case& c : std::vector<Case>{
           {"a block over the picture", true, false, true},
           {"a block on blank ground (a plain drawing, as a thrown die face)", false, false, false},
           {"the picture put over itself (erased, as the die strip and the figure)", true, true,
            false},
       }) {
    console.clear_screen();
    if (c.picture_under) console.draw_line(40, 40, 51, 51, 2, LineShape::filled_box);
    const GraphicsBlock put = c.block_is_the_ground ? console.get_block(40, 40, 51, 51) : block;
    console.put_block(40, 40, put, PutMode::xor_bits);
    EXPECT_EQ(console.xor_blocks().size(), c.cursor ? 1u : 0u) << c.what;
    const auto cells = graphics_cells(console, 1);
    EXPECT_EQ(at(cells, 1, 5, 11).background == marked_cursor_colour, c.cursor) << c.what;
  }
  // A cursor taken away on blank ground was never one: nothing stays marked.
  console.clear_screen();
  console.put_block(40, 40, block, PutMode::xor_bits);
  console.put_block(40, 40, block, PutMode::xor_bits);
  EXPECT_TRUE(console.xor_blocks().empty());
}

TEST_F(TerminalPictureTest, WordsUnderACursorKeepTheirCharactersOnItsColour) {
  console.draw_line(0, 0, 319, 199, 1, LineShape::filled_box);
  console.put_text_at(4, 3, "MAP");  // colour 3 on 0: grid cells 3-5 of row 4, pixels 16-39 x 24-31
  // A cursor of colour 1 over the M and the A: the letters stay glyphs, in colours 2 on 1.
  GraphicsBlock block = console.get_block(16, 24, 31, 31);
  for (auto& pixel : block.pixels) pixel = 1;
  console.put_block(16, 24, block, PutMode::xor_bits);
  ASSERT_EQ(console.xor_blocks().size(), 1u);
  for (const int scale : {1, 2}) {
    const auto cells = graphics_cells(console, scale);
    const int row = 3 * scale + (scale - 1) / 2;
    const int start = 2 * 2 * scale;
    struct Expected {
      int offset;
      char32_t ch;
      bool marked;
    };
    // Written as a plain word from its start, the whole word stands within the cursor's cells.
    for (const Expected& e :
         std::vector<Expected>{{0, U'M', true}, {1, U'A', true}, {2, U'P', true}}) {
      const TerminalCell cell = at(cells, scale, row, start + e.offset);
      EXPECT_EQ(cell.ch, e.ch) << "scale " << scale << " offset " << e.offset;
      EXPECT_EQ(cell.background == marked_cursor_colour, e.marked)
          << "scale " << scale << " " << e.offset;
    }
  }
}

}  // namespace
}  // namespace tw
