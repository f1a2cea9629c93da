/*
 * Exercises the console's 320 x 200 graphics mode with colours 0 to 3: pixels, lines, boxes,
 * circles, flood fill, block copies and text drawn as pixels. The tests draw through a Console and
 * read the result back as colours through point, as packed bytes through video_memory, or both, so
 * that plotting and memory layout check each other. The fixture enters the mode before each test,
 * and a test that needs a blank screen again calls set_mode once more. The text tests also check
 * that the characters given by graphics_text_row stay in step with the pixels.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/graphics_text.h"
#include "console/psf_font.h"
#include "host/headless_host.h"
#include "support/error_helpers.h"

namespace tw {
namespace {

// The console is built on host, so host has to be declared first: members are constructed in order
// and destroyed in reverse.
struct GraphicsTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  void SetUp() override { console.set_mode(ScreenMode::graphics320); }

  // Byte `column` (0-79, four pixels each) of pixel row y.
  std::uint8_t byte(int y, int column) {
    // Even pixel rows start at offset 0 and odd ones at 8192, 80 bytes apart within a bank. Row 3
    // is the second odd row, so it starts at 8192 + 80.
    return console.video_memory()[graphics_row_offset(y) + static_cast<std::size_t>(column)];
  }
  // Counts pixels that are not colour 0. Compared with the number of expected pixels, it shows
  // that nothing extra was drawn.
  int set_pixels() {
    int count = 0;
    for (int y = 0; y < graphics_height; ++y)
      for (int x = 0; x < graphics_width; ++x) count += console.point(x, y) != 0;
    return count;
  }
  // Scans all of video memory and not just the visible rows. Row 198 ends at byte 7999 and row 1
  // starts at 8192, so a stray write into the gap between the banks is counted too.
  int nonzero_bytes() {
    int count = 0;
    for (std::uint8_t b : console.video_memory()) count += b != 0;
    return count;
  }
};

// The what text names the case in the failure message, as one test makes many of these calls.
void expect_error(int code, auto&& action, const std::string& what) {
  EXPECT_EQ(testing::error_code_of([&] { action(); }), code) << what;
}

TEST_F(GraphicsTest, PixelsLieInTwoRowBanksLeftmostInTheTopBits) {
  struct Case {
    int x, y, colour;
    std::size_t offset;
    std::uint8_t value;
  };
  // Pixel (5, 2) is in byte 5 / 4 = 1 of row 2, which starts at 80, so the offset is 81. It is the
  // second pixel of that byte, bits 5-4, and colour 1 there gives 0x10.
  const std::vector<Case> cases = {
      {0, 0, 3, 0, 0xC0},
      {1, 1, 2, 8192, 0x20},
      {5, 2, 1, 81, 0x10},
      {7, 3, 3, 8192 + 80 + 1, 0x03},
      {319, 199, 3, 8192 + 99 * 80 + 79, 0x03},
  };
  for (const Case& c : cases) {
    // Setting the mode again blanks the screen; without it the pixels of earlier cases would break
    // the count of one nonzero byte.
    console.set_mode(ScreenMode::graphics320);
    console.pset(c.x, c.y, c.colour);
    EXPECT_EQ(console.video_memory()[c.offset], c.value) << c.x << "," << c.y;
    EXPECT_EQ(nonzero_bytes(), 1);
    EXPECT_EQ(console.point(c.x, c.y), c.colour);
  }
}

TEST_F(GraphicsTest, HorizontalLineSetsItsBytesAndNothingElse) {
  // Colour 2 is binary 10. Pixels 2 and 3 fill the low half of byte 0, giving 0x0A, and pixels 12
  // and 13 the high half of byte 3, giving 0xA0.
  console.draw_line(2, 10, 13, 10, 2);
  EXPECT_EQ(byte(10, 0), 0x0A);
  EXPECT_EQ(byte(10, 1), 0xAA);
  EXPECT_EQ(byte(10, 2), 0xAA);
  EXPECT_EQ(byte(10, 3), 0xA0);
  EXPECT_EQ(nonzero_bytes(), 4);
}

TEST_F(GraphicsTest, LinesIncludeBothEndsWithOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> pixels;
  };
  // The first two cases join the same points but plot different pixels. At an exact half step the
  // line keeps the row it is on: from (0, 0), x = 1 stays on row 0, while from (4, 2), x = 3 stays
  // on row 2. The last case is steeper than 45 degrees, so it takes one pixel per row instead of
  // one per column.
  const std::vector<Case> cases = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {10, 10, 10, 13, {{10, 10}, {10, 11}, {10, 12}, {10, 13}}},
      {5, 5, 8, 2, {{5, 5}, {6, 4}, {7, 3}, {8, 2}}},
      {20, 20, 20, 20, {{20, 20}}},
      {0, 0, 1, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
  };
  for (const Case& c : cases) {
    console.set_mode(ScreenMode::graphics320);
    console.draw_line(c.x1, c.y1, c.x2, c.y2, 1);
    for (auto [x, y] : c.pixels) EXPECT_EQ(console.point(x, y), 1) << x << "," << y;
    // The listed pixels are all set, so an equal count means there are no others.
    EXPECT_EQ(set_pixels(), static_cast<int>(c.pixels.size())) << c.x1 << "," << c.y1;
  }
}

TEST_F(GraphicsTest, BoxDrawsTheOutlineOnly) {
  // The box covers x 4-11, exactly bytes 1 and 2. On the middle rows only pixel 4, the leftmost of
  // byte 1 (0x40), and pixel 11, the rightmost of byte 2 (0x01), are set.
  console.draw_line(11, 23, 4, 20, 1, LineShape::box);  // corners in either order
  for (int y : {20, 23}) {
    EXPECT_EQ(byte(y, 1), 0x55) << y;
    EXPECT_EQ(byte(y, 2), 0x55) << y;
  }
  for (int y : {21, 22}) {
    EXPECT_EQ(byte(y, 1), 0x40) << y;
    EXPECT_EQ(byte(y, 2), 0x01) << y;
  }
  EXPECT_EQ(nonzero_bytes(), 8);
}

TEST_F(GraphicsTest, FilledBoxFillsEveryPixelAndIgnoresTheDashPattern) {
  // Applied to the fill, this pattern would leave out every other pixel, and the bytes below would
  // not be 0xFF.
  console.draw_line(11, 30, 4, 33, 3, LineShape::filled_box, 0xAAAA);
  for (int y = 30; y <= 33; ++y) {
    EXPECT_EQ(byte(y, 1), 0xFF) << y;
    EXPECT_EQ(byte(y, 2), 0xFF) << y;
  }
  EXPECT_EQ(nonzero_bytes(), 8);
}

TEST_F(GraphicsTest, DashPatternPlotsBit15FirstAndCycles) {
  struct Case {
    std::uint16_t pattern;
    int x1, x2;
    std::vector<std::uint8_t> bytes;  // row bytes 0..7
  };
  // The pattern has 16 bits, so 0x8000 plots pixels 0 and 16, the first pixels of bytes 0 and 4.
  // In the case from -4 to 7, the four set bits are used up off the screen, the clear bits fall on
  // pixels 0-3, and the next four set bits fill byte 1.
  const std::vector<Case> cases = {
      {0xAAAA, 0, 15, {0xCC, 0xCC, 0xCC, 0xCC, 0, 0, 0, 0}},
      {0xF0F0, 0, 15, {0xFF, 0x00, 0xFF, 0x00, 0, 0, 0, 0}},
      {0x8000, 0, 31, {0xC0, 0, 0, 0, 0xC0, 0, 0, 0}},
      {0xFFFF, 0, 7, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0}},
      {0x0000, 0, 31, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Pixels off the screen take their bits too: -4..-1 use bits 15-12.
      {0xF0F0, -4, 7, {0x00, 0xFF, 0, 0, 0, 0, 0, 0}},
      // Drawn right to left, the pattern starts at the first end point.
      {0xC000, 7, 0, {0x00, 0x0F, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    console.set_mode(ScreenMode::graphics320);
    console.draw_line(c.x1, 40, c.x2, 40, 3, LineShape::line, c.pattern);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(byte(40, i), c.bytes[i]) << std::hex << c.pattern << " byte " << i;
  }
}

TEST_F(GraphicsTest, OneDashPatternRunsRoundTheSidesOfABox) {
  // Top row takes bits 15-8, bottom row bits 7-0, then the left and right sides start again.
  console.draw_line(0, 50, 7, 52, 3, LineShape::box, 0xFF00);
  EXPECT_EQ(byte(50, 0), 0xFF);
  EXPECT_EQ(byte(50, 1), 0xFF);
  // The sides start again at bit 15, which is set, so both pixels of the middle row are plotted.
  // The bottom row staying empty shows that the sides leave out the corners: these set bits would
  // plot them.
  EXPECT_EQ(byte(51, 0), 0xC0);
  EXPECT_EQ(byte(51, 1), 0x03);
  EXPECT_EQ(byte(52, 0), 0x00);
  EXPECT_EQ(byte(52, 1), 0x00);
}

TEST_F(GraphicsTest, DrawingIsClippedAtTheScreenEdges) {
  // None of these shapes reaches the screen, though some cross its whole width or surround it.
  // They have to be accepted silently, as being off the screen is no error for lines and circles.
  console.draw_line(-10, -10, 400, -10, 3);
  console.draw_line(-32768, 250, 32767, 250, 3, LineShape::box);
  console.draw_circle(-100, -100, 50);
  console.draw_circle(160, 100, 32767);  // the largest radius: all of it off the screen
  EXPECT_EQ(nonzero_bytes(), 0);

  // Only pixels 316-319 are visible, and they are the whole of byte 79. The rest must not wrap
  // round into another row.
  console.draw_line(316, 5, 330, 5, 3);
  EXPECT_EQ(byte(5, 79), 0xFF);
  EXPECT_EQ(nonzero_bytes(), 1);

  console.set_mode(ScreenMode::graphics320);
  // Pixels 0-2 of rows 0 and 1 remain after clipping, and three pixels of colour 3 make 0xFC.
  console.draw_line(-5, -5, 2, 1, 3, LineShape::filled_box);
  EXPECT_EQ(byte(0, 0), 0xFC);
  EXPECT_EQ(byte(1, 0), 0xFC);
  EXPECT_EQ(nonzero_bytes(), 2);

  console.set_mode(ScreenMode::graphics320);
  // These are the limits of a signed 16-bit coordinate, so differences between the end points need
  // a wider type.
  console.draw_line(-32768, -32768, 32767, 32767, 2, LineShape::filled_box);
  EXPECT_EQ(set_pixels(), graphics_width * graphics_height);

  console.set_mode(ScreenMode::graphics320);
  console.draw_line(-32768, 199, 32767, 199, 1);  // the whole bottom row, and no further
  EXPECT_EQ(set_pixels(), graphics_width);
  EXPECT_EQ(console.point(0, 199), 1);
  EXPECT_EQ(console.point(319, 199), 1);
}

TEST_F(GraphicsTest, BadArgumentsRaiseErrors) {
  // 40000 and -40000 do not fit in 16 bits and raise overflow. Values that fit but make no sense,
  // such as colour 4 or radius -1, raise illegal_function_call.
  expect_error(
      error_code::overflow, [&] { console.draw_line(0, 0, 40000, 0, 1); }, "x 40000");
  expect_error(
      error_code::overflow, [&] { console.draw_circle(0, -40000, 5); }, "centre");
  expect_error(
      error_code::illegal_function_call, [&] { console.draw_line(0, 0, 5, 5, 4); }, "colour 4");
  expect_error(
      error_code::illegal_function_call, [&] { console.draw_circle(50, 50, -1); }, "radius -1");
  expect_error(
      error_code::illegal_function_call, [&] { console.flood_fill(5, 5, 1, 7); }, "border 7");
  console.set_mode(ScreenMode::text80);
  // A copy, so that the comparison at the end shows the refused calls left the text screen
  // untouched.
  const VideoMemory text = console.video_memory();
  expect_error(
      error_code::illegal_function_call, [&] { console.draw_line(0, 0, 5, 5, 1); },
      "line in text mode");
  expect_error(
      error_code::illegal_function_call, [&] { console.get_block(0, 0, 1, 1); },
      "get in text mode");
  EXPECT_EQ(console.video_memory(), text);
}

TEST_F(GraphicsTest, CircleIsSymmetricWithTheScreensAspectRatio) {
  struct Case {
    int radius, vertical_radius;
  };
  // Vertical radius = radius x 5/6, cut to a whole number.
  for (const Case& c : std::vector<Case>{{2, 1}, {3, 2}, {9, 7}, {30, 25}, {95, 79}}) {
    // For radius 9 the height is 45 / 6 = 7.5, cut to 7; for 95 it is 475 / 6, cut to 79. The
    // largest circle spans rows 21-179, so no case is clipped and every pixel has its mirror on
    // the screen.
    console.set_mode(ScreenMode::graphics320);
    const int cx = 160, cy = 100;
    console.draw_circle(cx, cy, c.radius, 2);
    EXPECT_EQ(console.point(cx + c.radius, cy), 2) << c.radius;
    EXPECT_EQ(console.point(cx - c.radius, cy), 2) << c.radius;
    EXPECT_EQ(console.point(cx, cy - c.vertical_radius), 2) << c.radius;
    EXPECT_EQ(console.point(cx, cy + c.vertical_radius), 2) << c.radius;
    EXPECT_EQ(console.point(cx, cy), 0);
    for (int y = 0; y < graphics_height; ++y) {
      for (int x = 0; x < graphics_width; ++x) {
        if (console.point(x, y) == 0) continue;
        // ASSERT rather than EXPECT, so that one bad circle ends the test instead of reporting
        // thousands of pixels.
        ASSERT_LE(std::abs(x - cx), c.radius);
        ASSERT_LE(std::abs(y - cy), c.vertical_radius);
        // 2 * cx - x is the pixel equally far on the other side of the centre: 151 is mirrored to
        // 169 when cx is 160.
        ASSERT_EQ(console.point(2 * cx - x, y), 2) << "mirror of " << x << "," << y;
        ASSERT_EQ(console.point(x, 2 * cy - y), 2) << "mirror of " << x << "," << y;
        // A closed curve: every pixel touches at least two others.
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            neighbours += (dx != 0 || dy != 0) && console.point(x + dx, y + dy) == 2;
        ASSERT_GE(neighbours, 2) << c.radius << ": " << x << "," << y;
      }
    }
  }
}

TEST_F(GraphicsTest, CircleOfRadiusZeroIsItsCentreInColour3ByDefault) {
  // A radius of 0 is allowed, unlike a negative one, and still plots one pixel.
  console.draw_circle(10, 10, 0);
  EXPECT_EQ(console.point(10, 10), 3);
  EXPECT_EQ(set_pixels(), 1);
}

TEST_F(GraphicsTest, CirclesOfRadius1And0AreFlat) {
  console.draw_circle(10, 10, 1, 2);  // vertical radius 0: three pixels in a row
  EXPECT_EQ(console.point(9, 10), 2);
  EXPECT_EQ(console.point(10, 10), 2);
  EXPECT_EQ(console.point(11, 10), 2);
  EXPECT_EQ(set_pixels(), 3);
}

TEST_F(GraphicsTest, BoardTokenStaysInsideTheSquareSavedAroundIt) {
  // The board game saves the 20 x 20 square at (x - 9, y - 7), draws the token as a radius-9
  // circle filled from (x + 1, y + 1), and later restores the square over it.
  const int x = 100, y = 60;
  // The square covers x 91-110 and y 53-72. The circle reaches x 91-109 and, with a vertical
  // radius of 7, y 53-67, so all of it lies inside what is saved.
  console.draw_line(x - 9, y - 7, x + 10, y + 12, 1, LineShape::filled_box);
  const GraphicsBlock square = console.get_block(x - 9, y - 7, x + 10, y + 12);
  console.draw_circle(x, y, 9, 3);
  console.flood_fill(x + 1, y + 1, 2, 3);
  EXPECT_EQ(console.point(x + 1, y + 1), 2);
  EXPECT_EQ(console.point(x, y - 7), 3);
  EXPECT_EQ(console.point(x - 9, y), 3);
  console.put_block(x - 9, y - 7, square, PutMode::overwrite);
  // The fill paints over anything but colour 3, so a gap in the circle would let it run beyond the
  // square. Restoring the square would not remove that paint, and this scan of the whole screen
  // would find it.
  for (int py = 0; py < graphics_height; ++py)
    for (int px = 0; px < graphics_width; ++px) {
      const bool in_square = px >= x - 9 && px <= x + 10 && py >= y - 7 && py <= y + 12;
      ASSERT_EQ(console.point(px, py), in_square ? 1 : 0) << px << "," << py;
    }
}

TEST_F(GraphicsTest, FloodFillPaintsTheInsideOfABoxUpToItsBorder) {
  console.draw_line(10, 10, 30, 20, 1, LineShape::box);
  console.pset(15, 15, 3);  // another colour inside is painted over
  // The fill is bounded by the border colour alone, here 1, and not by the colour found at the
  // start point.
  console.flood_fill(20, 15, 2, 1);
  for (int y = 9; y <= 21; ++y) {
    for (int x = 9; x <= 31; ++x) {
      const bool outside = x < 10 || x > 30 || y < 10 || y > 20;
      const bool border = !outside && (x == 10 || x == 30 || y == 10 || y == 20);
      ASSERT_EQ(console.point(x, y), outside ? 0 : border ? 1 : 2) << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, FloodFillDoesNotLeakThroughADiagonalBorder) {
  // A circle's curve has only diagonal steps in places; the fill moves up, down, left and right.
  console.draw_circle(160, 100, 40, 3);
  console.flood_fill(160, 100, 1, 3);
  EXPECT_EQ(console.point(160, 100), 1);
  // The last pixel inside the right edge at x = 200. The ellipse test below leaves it out, because
  // 39 * 39 / (39 * 39) is exactly 1 and not less.
  EXPECT_EQ(console.point(160 + 39, 100), 1);
  // Vertical radius 33: well inside the curve is painted, well outside stays blank.
  for (int y = 0; y < graphics_height; ++y) {
    for (int x = 0; x < graphics_width; ++x) {
      const double dx = x - 160, dy = y - 100;
      // Radii one larger than the circle's 40 and 33 mark what has to stay blank, and radii one
      // smaller what has to be painted. The band between them holds the curve itself and is not
      // checked.
      if (dx * dx / (41.0 * 41.0) + dy * dy / (34.0 * 34.0) > 1) {
        ASSERT_EQ(console.point(x, y), 0) << x << "," << y;
      }
      if (dx * dx / (39.0 * 39.0) + dy * dy / (32.0 * 32.0) < 1) {
        ASSERT_EQ(console.point(x, y), 1) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphicsTest, FloodFillCrossesPixelsAlreadyInThePaintColour) {
  console.draw_line(10, 10, 30, 20, 1, LineShape::box);
  // The wall runs the full inside height, rows 11 to 19, so the right half can be reached only
  // through it. A fill that took its own paint colour for a border would stop there.
  console.draw_line(20, 11, 20, 19, 2);  // a wall of the paint colour splits the inside
  console.flood_fill(15, 15, 2, 1);
  EXPECT_EQ(console.point(25, 15), 2);
  EXPECT_EQ(console.point(29, 19), 2);
  EXPECT_EQ(console.point(35, 15), 0);
}

TEST_F(GraphicsTest, FloodFillStopsAtTheScreenEdgesAndOnTheBorderColour) {
  console.draw_line(0, 0, 319, 199, 1);
  console.flood_fill(0, 0, 2, 1);  // the start is the border colour: nothing happens
  // A line has one pixel per step of its longer direction, so 320 columns give 320 pixels, all
  // still there after the refused fill.
  EXPECT_EQ(set_pixels(), 320);
  EXPECT_EQ(console.point(1, 0), 0);

  console.set_mode(ScreenMode::graphics320);
  console.flood_fill(100, 100, 2, 1);  // no border anywhere: the whole screen
  for (int y : {0, 1, 198, 199}) {
    EXPECT_EQ(byte(y, 0), 0xAA);
    EXPECT_EQ(byte(y, 79), 0xAA);
  }
  EXPECT_EQ(set_pixels(), graphics_width * graphics_height);
  // Colour 3 would turn bytes into 0xFF, so the 0xAA that follows shows nothing was painted.
  console.flood_fill(-1, 5, 3, 1);  // off the screen: nothing
  EXPECT_EQ(byte(0, 0), 0xAA);
}

// A 4 x 2 block at a byte boundary over a known background, put in every mode.
TEST_F(GraphicsTest, PutBlockCombinesPixelsInEachMode) {
  // Both lists run row by row, four pixels to a row. The block's rows pack to 0x1B and 0xE4, the
  // background's to 0x5A and 0x3C.
  const std::vector<std::uint8_t> block_pixels = {0, 1, 2, 3, 3, 2, 1, 0};
  const std::vector<std::uint8_t> background = {1, 1, 2, 2, 0, 3, 3, 0};
  struct Case {
    PutMode mode;
    std::uint8_t row0, row1;
  };
  // For the first row, 0x1B with 0x5A gives 0x5B by or, 0x1A by and, and 0x41 by xor. The inverted
  // and overwrite modes ignore the background: inverted turns each colour p into 3 - p, so 0x1B
  // becomes 0xE4.
  const std::vector<Case> cases = {
      {PutMode::or_bits, 0x5B, 0xFC},  {PutMode::and_bits, 0x1A, 0x24},
      {PutMode::inverted, 0xE4, 0x1B}, {PutMode::overwrite, 0x1B, 0xE4},
      {PutMode::xor_bits, 0x41, 0xD8},
  };
  for (const Case& c : cases) {
    console.set_mode(ScreenMode::graphics320);
    for (int i = 0; i < 8; ++i) console.pset(i % 4, 60 + i / 4, block_pixels[i]);
    // The corners are given in reverse on purpose; the block still has to start at its top left
    // pixel.
    const GraphicsBlock block = console.get_block(3, 61, 0, 60);
    ASSERT_EQ(block.width, 4);
    ASSERT_EQ(block.height, 2);
    ASSERT_EQ(block.pixels, block_pixels);
    for (int i = 0; i < 8; ++i) console.pset(40 + i % 4, 40 + i / 4, background[i]);
    ASSERT_EQ(byte(40, 10), 0x5A);
    ASSERT_EQ(byte(41, 10), 0x3C);
    console.put_block(40, 40, block, c.mode);
    EXPECT_EQ(byte(40, 10), c.row0) << static_cast<int>(c.mode);
    EXPECT_EQ(byte(41, 10), c.row1) << static_cast<int>(c.mode);
    // Bytes 9 and 11 are on either side of the block, and a write that was too wide would show in
    // them.
    EXPECT_EQ(byte(40, 9), 0);
    EXPECT_EQ(byte(40, 11), 0);
  }
}

TEST_F(GraphicsTest, PutBlockOffAByteBoundaryLeavesItsNeighboursAlone) {
  // Every byte of the line is 0x55. The block covers pixels 3-5, so it changes the last pixel of
  // byte 0 and the first two of byte 1.
  console.draw_line(0, 0, 15, 0, 1);
  GraphicsBlock block{3, 1, {3, 2, 3}};
  console.put_block(3, 0, block, PutMode::overwrite);
  EXPECT_EQ(byte(0, 0), 0x57);  // 1 1 1 3
  EXPECT_EQ(byte(0, 1), 0xB5);  // 2 3 1 1
}

TEST_F(GraphicsTest, XorCursorCapturedAsOnTheRanchMapRestoresTheScreen) {
  for (int y = 117; y <= 129; ++y)
    for (int x = 82; x <= 92; ++x) console.pset(x, y, (x + y) % 4);
  const VideoMemory loaded = console.video_memory();
  GraphicsBlock cursor;
  // The first pass saves the picture and shows its inverse; the second saves that inverse and puts
  // the original back. The loop therefore leaves the screen as it was and the cursor holding
  // inverted pixels.
  for (int pass = 0; pass < 2; ++pass) {
    cursor = console.get_block(82, 117, 92, 129);
    console.put_block(82, 117, cursor, PutMode::inverted);
  }
  EXPECT_EQ(console.video_memory(), loaded);
  // The first pixel was (82 + 117) % 4 = 3, so its inverted copy is 0.
  EXPECT_EQ(cursor.pixels[0], 3 - (82 + 117) % 4);
  // Xor with the same pixels twice cancels out, so the second put removes the cursor without a
  // saved background.
  console.put_block(100, 50, cursor, PutMode::xor_bits);
  EXPECT_NE(console.video_memory(), loaded);
  console.put_block(100, 50, cursor, PutMode::xor_bits);
  EXPECT_EQ(console.video_memory(), loaded);
}

TEST_F(GraphicsTest, BlocksThatDoNotFitTheScreenRaiseError5) {
  const GraphicsBlock block{4, 2, std::vector<std::uint8_t>(8, 3)};
  struct Case {
    int x, y;
    bool fits;
  };
  // A block 4 wide and 2 high fits up to x = 316 and y = 198, where it ends exactly at pixel (319,
  // 199). One further either way is refused.
  for (const Case& c : std::vector<Case>{
           {-1, 0, false}, {0, -1, false}, {317, 0, false}, {316, 198, true}, {316, 199, false}}) {
    console.set_mode(ScreenMode::graphics320);
    if (c.fits) {
      console.put_block(c.x, c.y, block, PutMode::overwrite);
      EXPECT_EQ(console.point(319, 199), 3);
    } else {
      expect_error(
          error_code::illegal_function_call,
          [&] { console.put_block(c.x, c.y, block, PutMode::overwrite); },
          "put at " + std::to_string(c.x) + "," + std::to_string(c.y));
      // Unlike lines, a block that sticks out is not clipped: it is refused before a single pixel
      // is written.
      EXPECT_EQ(nonzero_bytes(), 0);
    }
  }
  // An empty block is an error too, and so is a 2 x 2 block with one pixel instead of four, which
  // would otherwise be read past its end.
  expect_error(
      error_code::illegal_function_call,
      [&] { console.put_block(0, 0, GraphicsBlock{}, PutMode::overwrite); }, "empty");
  expect_error(
      error_code::illegal_function_call,
      [&] {
        console.put_block(0, 0, GraphicsBlock{2, 2, {1}}, PutMode::overwrite);
      },
      "short pixel list");
  // The last case has its corners in reverse order, so the range check must not count on the first
  // corner being the top left one.
  for (auto [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{
           {-1, 0, 3, 3}, {0, 0, 320, 5}, {0, 0, 5, 200}, {5, -2, 0, 0}}) {
    expect_error(
        error_code::illegal_function_call,
        [&, x1 = x1, y1 = y1, x2 = x2, y2 = y2] { console.get_block(x1, y1, x2, y2); },
        "get " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
            std::to_string(y2));
  }
  // The largest block is the whole screen. It holds one entry per pixel, 320 * 200 = 64000, and
  // not four pixels to a byte as in video memory.
  const GraphicsBlock whole = console.get_block(0, 0, 319, 199);
  EXPECT_EQ(whole.pixels.size(), 64000u);
}

// The expected video bytes of one glyph row: each font bit becomes two bits of colour 3.
std::pair<std::uint8_t, std::uint8_t> glyph_row_bytes(std::uint8_t bits) {
  // Goes from bit 7 down, so the leftmost font pixel ends in the top bits: 0xC0 becomes 0xF000 and
  // is returned as 0xF0 and 0x00.
  unsigned wide = 0;
  for (int i = 7; i >= 0; --i) wide = (wide << 2) | (((bits >> i) & 1) ? 3u : 0u);
  return {static_cast<std::uint8_t>(wide >> 8), static_cast<std::uint8_t>(wide & 0xFF)};
}

TEST_F(GraphicsTest, TextIsDrawnInColour3OnColour0InItsCell) {
  const BitmapFont& font = graphics_font();
  ASSERT_EQ(font.height, 8);
  // Text row 3, column 5 counts from 1, so its 8 x 8 cell starts at x = 32, y = 16, which is byte
  // column 8. Each character is two bytes wide, so '#' follows at bytes 10 and 11.
  console.draw_line(32, 16, 39, 23, 1, LineShape::filled_box);  // the cell is cleared to colour 0
  console.locate(3, 5);
  console.put_text("A#");
  for (int row = 0; row < 8; ++row) {
    const auto [left, right] = glyph_row_bytes(font.glyphs['A'][row]);
    EXPECT_EQ(byte(16 + row, 8), left) << row;
    EXPECT_EQ(byte(16 + row, 9), right) << row;
    const auto [left2, right2] = glyph_row_bytes(font.glyphs['#'][row]);
    EXPECT_EQ(byte(16 + row, 10), left2) << row;
    EXPECT_EQ(byte(16 + row, 11), right2) << row;
  }
  int glyph_bits = 0;
  for (std::uint8_t b : font.glyphs['A']) glyph_bits += std::popcount(b);
  EXPECT_GT(glyph_bits, 0);
  // Each set font bit is one pixel on the screen. An equal total shows that no pixel of the
  // earlier colour 1 box is left in the cell.
  EXPECT_EQ(
      set_pixels(), glyph_bits + [&] {
        int n = 0;
        for (std::uint8_t b : font.glyphs['#']) n += std::popcount(b);
        return n;
      }());
  // The row text starts at column 1, so column 5 is at index 4.
  EXPECT_EQ(graphics_text_row(console.video_memory(), 3).substr(4, 2), "A#");
}

// The text kept for dumps and the terminal follows the pixels: a cell drawn over with other pixels
// no longer shows its character; one drawn over with the same pixels, or written again, does.
TEST_F(GraphicsTest, ACharacterCellDrawnOverForgetsItsCharacter) {
  console.locate(3, 5);
  console.put_text("AB");
  const GraphicsBlock cells = console.get_block(32, 16, 47, 23);
  console.put_block(32, 16, cells, PutMode::overwrite);  // the same pixels again
  // Reads video memory again at each call, so the same lambda can follow the cells through every
  // change below.
  const auto cells_at_row_3 = [&] {
    return graphics_text_row(console.video_memory(), 3).substr(4, 2);
  };
  EXPECT_EQ(cells_at_row_3(), "AB");
  // Glyph pixels are colour 3 or 0, so colour 2 is certain to change the cell whatever the font
  // looks like there.
  console.pset(33, 17, 2);  // one pixel of the A
  EXPECT_EQ(cells_at_row_3(), " B");
  // Clearing the B to colour 0 also has to drop the character, or the text would still show what
  // is no longer on the screen.
  console.draw_line(40, 16, 47, 23, 0, LineShape::filled_box);
  EXPECT_EQ(cells_at_row_3(), "  ");
  console.locate(3, 6);
  console.put_text("C");
  EXPECT_EQ(cells_at_row_3(), " C");
}

TEST_F(GraphicsTest, LineEndOnRow24ScrollsTheGraphicsTextWindow) {
  console.locate(2, 1);
  console.put_text("AB");
  // Column 40 of row 25 is the last cell of the screen. The text is written without a line end,
  // and the checks below rely on it not scrolling anything.
  console.locate(25, 40);
  console.put_text("Z");
  console.pset(0, 191, 2);  // last pixel row of text row 24, odd bank
  console.pset(1, 190, 2);  // even bank
  // Copied before the scroll, because the checks below compare the moved rows with where they came
  // from.
  VideoMemory before = console.video_memory();
  console.locate(24, 3);
  // The second argument adds the line end, which on row 24 moves rows 1-24 up by one text row, or
  // 8 pixel rows. An even shift keeps each pixel row in its own bank.
  console.put_text("C", true);
  // Row 2 moved to row 1 in both banks.
  for (int y = 0; y < 8; ++y)
    for (int column = 0; column < 80; ++column)
      ASSERT_EQ(byte(y, column), before[graphics_row_offset(y + 8) + column]) << y;
  // Row 24 is blank, and "C" with the two pixels went up to row 23.
  for (int y = 184; y < 192; ++y)
    for (int column = 0; column < 80; ++column) ASSERT_EQ(byte(y, column), 0) << y;
  // 191 - 8 = 183 and 190 - 8 = 182, one pixel row in each bank, so a scroll that moved only one
  // of them would fail here.
  EXPECT_EQ(console.point(0, 183), 2);
  EXPECT_EQ(console.point(1, 182), 2);
  // Row 25 stays.
  for (int y = 192; y < 200; ++y)
    for (int column = 0; column < 80; ++column)
      ASSERT_EQ(byte(y, column), before[graphics_row_offset(y) + column]) << y;
  // The characters have to move along with the pixels: "AB" goes from row 2 to row 1, the blank
  // row 3 takes its place, and row 25 keeps its Z.
  const VideoMemory& video = console.video_memory();
  EXPECT_EQ(graphics_text_row(video, 1).substr(0, 2), "AB");
  EXPECT_EQ(graphics_text_row(video, 2), std::string(40, ' '));
  EXPECT_EQ(graphics_text_row(video, 23)[2], 'C');
  EXPECT_EQ(graphics_text_row(video, 24)[2], ' ');
  EXPECT_EQ(graphics_text_row(video, 25)[39], 'Z');
  // The window moved up under the cursor, so it stays on row 24 instead of going on to row 25.
  EXPECT_EQ(console.cursor_row(), 24);
}

}  // namespace
}  // namespace tw
