// The text of a graphics screen, read from its pixels.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/files.h"
#include "console/graphics_text.h"
#include "console/psf_font.h"
#include "host/headless_host.h"

namespace tw {
namespace {

// Runs in the 320 by 200 mode, where 8 by 8 cells give 25 rows of 40 characters. Tests draw
// through the console and read the text back from its video memory.
struct GraphicsTextTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  void SetUp() override { console.set_mode(ScreenMode::graphics320); }

  // The glyph of `ch` drawn pixel by pixel in cell (row, column): `ink` where it is set, `paper`
  // elsewhere.
  void draw_glyph(int row, int column, std::uint8_t ch, int ink, int paper) {
    // Cells count from 1 and pixels from 0, so cell (3, 3) covers x and y from 16 to 23. All 64
    // pixels are set, which leaves nothing of what the cell held before.
    const BitmapFont& font = graphics_font();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        console.pset((column - 1) * 8 + x, (row - 1) * 8 + y, font.pixel(ch, x, y) ? ink : paper);
  }
  std::string row_text(int row) { return graphics_text_row(console.video_memory(), row); }
};

TEST_F(GraphicsTextTest, ABoxDrawnOverTextRemovesIt) {
  console.put_text_at(14, 28, "valuable");
  console.put_text_at(15, 28, "here today.");
  // Column 28 is index 27 in the row's string.
  ASSERT_EQ(row_text(14).substr(27, 8), "valuable");
  // x 208 is the left edge of column 27 (208 / 8 = 26, counted from 0) and y 148 lies in row 19,
  // so both words are covered completely.
  console.draw_line(208, 5, 315, 148, 0, LineShape::filled_box);  // rows 1-19, columns 27-40
  console.put_text_at(14, 28, "ho");
  EXPECT_EQ(row_text(14), std::string(27, ' ') + "ho" + std::string(11, ' '));
  EXPECT_EQ(row_text(15), std::string(40, ' '));
  EXPECT_EQ(console.graphics_text()[13 * 40 + 27], 'h');  // the same, as the whole grid
  EXPECT_EQ(console.graphics_text()[14 * 40 + 27], ' ');
  // Covered by a box of another colour, the cells are pixels too.
  console.draw_line(0, 0, 319, 199, 2, LineShape::filled_box);
  EXPECT_EQ(row_text(14), std::string(40, ' '));
}

// The grid is read again only where cells changed since the last read: after each change it is
// still what a fresh read of every row gives.
TEST_F(GraphicsTextTest, TheGridFollowsEveryChangeAfterARead) {
  // Compares the console's grid with all 25 rows read afresh, then returns row 5, the one the
  // changes touch; four rows of 40 cells come before it.
  const auto grid_rows = [&] {
    const auto grid = console.graphics_text();
    std::string text(grid.begin(), grid.end());
    std::string fresh;
    for (int row = 1; row <= 25; ++row) fresh += row_text(row);
    EXPECT_EQ(text, fresh);
    return text.substr(4 * 40, 40);
  };
  // The changes build on one another, so their order matters and must match that of the wanted
  // rows.
  const std::pair<const char*, void (*)(GraphicsTextTest&)> changes[] = {
      {"nothing yet", [](GraphicsTextTest&) {}},
      {"a word", [](GraphicsTextTest& t) { t.console.put_text_at(5, 3, "token"); }},
      {"a letter in another colour", [](GraphicsTextTest& t) { t.draw_glyph(5, 4, 'i', 1, 2); }},
      {"one pixel off a letter", [](GraphicsTextTest& t) { t.console.pset(39, 39, 3); }},
      {"a box over the rest",
       [](GraphicsTextTest& t) { t.console.draw_line(24, 32, 47, 39, 0, LineShape::filled_box); }},
  };
  // The pixel at (39, 39) is the bottom-right corner of column 5 and spoils the k. The box from x
  // 24 to 47 then blanks columns 4 to 6, leaving only the t and the n.
  const char* const want[] = {"", "  token", "  tiken", "  ti en", "  t   n"};
  for (std::size_t at = 0; at < std::size(changes); ++at) {
    SCOPED_TRACE(changes[at].first);
    changes[at].second(*this);
    std::string row = want[at];
    row.resize(40, ' ');
    EXPECT_EQ(grid_rows(), row);
  }
}

TEST_F(GraphicsTextTest, TextInAnyColourOnAnyOtherIsRecognised) {
  for (int ink = 0; ink <= 3; ++ink) {
    for (int paper = 0; paper <= 3; ++paper) {
      // With equal colours the cell is one plain block and holds no shape to recognise.
      if (ink == paper) continue;
      for (const int ch : {int{'A'}, int{'g'}, int{'7'}, int{'?'}, int{'.'}, int{'_'}, 0x82}) {
        draw_glyph(5, 10, static_cast<std::uint8_t>(ch), ink, paper);
        const auto cell = graphics_text_cell(console.video_memory(), 5, 10);
        // Must stop the test on failure, since the lines below dereference the result.
        ASSERT_TRUE(cell) << "char " << int(ch) << " ink " << ink << " paper " << paper;
        EXPECT_EQ(cell->character, ch);
        EXPECT_EQ(cell->ink, ink);
        EXPECT_EQ(cell->paper, paper);
      }
    }
  }
}

TEST_F(GraphicsTextTest, CellsThatAreNoGlyphStayPixels) {
  struct Case {
    const char* what;
    void (*draw)(GraphicsTextTest&);
  };
  const Case cases[] = {
      {"a stray pixel beside a letter",
       [](GraphicsTextTest& t) {
         t.draw_glyph(3, 3, 'T', 3, 0);
         t.console.pset(16, 23, 3);  // bottom-left corner of the cell, blank in a T
       }},
      {"a letter with a pixel of a third colour",
       [](GraphicsTextTest& t) {
         t.draw_glyph(3, 3, 'T', 3, 0);
         // The cell now holds colours 3, 0 and 1, so it cannot be split into one ink and one
         // paper.
         t.console.pset(23, 23, 1);
       }},
      {"a cell of one colour",
       [](GraphicsTextTest& t) { t.console.draw_line(16, 16, 23, 23, 2, LineShape::filled_box); }},
      {"a line-drawing glyph", [](GraphicsTextTest& t) { t.draw_glyph(3, 3, 0xC4, 3, 0); }},
      {"half a cell filled",
       [](GraphicsTextTest& t) { t.console.draw_line(16, 20, 23, 23, 1, LineShape::filled_box); }},
  };
  for (const Case& c : cases) {
    // Without this, pixels left by the case before could be the reason that a cell is not
    // recognised.
    console.clear_screen();
    c.draw(*this);
    EXPECT_FALSE(graphics_text_cell(console.video_memory(), 3, 3)) << c.what;
    EXPECT_EQ(row_text(3), std::string(40, ' ')) << c.what;
  }
}

TEST_F(GraphicsTextTest, PositionsOutsideTheGridHoldNoText) {
  // Each pair lies one step outside one edge of the grid of rows 1-25 and columns 1-40.
  for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 41}})
    EXPECT_FALSE(graphics_text_cell(console.video_memory(), row, column)) << row << "," << column;
}

}  // namespace
}  // namespace tw
