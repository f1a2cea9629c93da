/*
 * Draws console screens into images and compares single pixels with what the character font and
 * the colour palette predict, then checks PNG output and the fonts themselves. A fixture owns a
 * console on a headless host; a test writes text or video memory, rasterizes, and hands the image
 * to a cell check or reads it back as text. That cell check takes its expected shapes from the
 * built-in text font, so the font tests further down support the drawing tests. They compare the
 * built-in fonts with those chosen from a directory and feed the font loader small synthetic
 * files, good and damaged.
 */
#include "host/raster.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/psf_font.h"
#include "host/headless_host.h"
#include "host/psf_file.h"
#include "support/screen_reading.h"
#include "test_directory.h"

namespace tw {
namespace {

constexpr std::uint32_t black = 0x000000, blue = 0x0000AA, green = 0x00AA00, cyan = 0x00AAAA,
                        red = 0xAA0000, magenta = 0xAA00AA, brown = 0xAA5500, light_grey = 0xAAAAAA,
                        light_red = 0xFF5555, yellow = 0xFFFF55, white = 0xFFFFFF;

// The console is built on the host, so the host must stay declared first: members are constructed
// in order of declaration and destroyed in reverse.
struct RasterTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};

  // Pixels lie row by row from the top left. There is no bounds check, so a caller must know the
  // image size before asking for a pixel.
  static std::uint32_t at(const Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
  }
  // The colours a text cell (row, column from 1) should show for `ch` in `fg` on `bg`.
  static void expect_cell(const Image& image, int row, int column, std::uint8_t ch,
                          std::uint32_t fg, std::uint32_t bg) {
    // A cell is 8 by 16 pixels, so row 25, column 80 covers x 632 to 639 and y 384 to 399. The
    // ASSERT in the loop ends this helper at the first wrong pixel, which avoids up to 128
    // messages for one cell, but the calling test goes on.
    const BitmapFont& font = text_font();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(at(image, (column - 1) * 8 + x, (row - 1) * 16 + y),
                  font.pixel(ch, x, y) ? fg : bg)
            << "cell " << row << "," << column << " pixel " << x << "," << y;
  }
};

TEST(VgaPalette, HasTheSixteenStandardColours) {
  const std::uint32_t expected[16] = {black,     blue,       green,    cyan,     red,      magenta,
                                      brown,     light_grey, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      light_red, 0xFF55FF,   yellow,   white};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vga_colour(i), expected[i]) << i;
}

TEST_F(RasterTest, TextCellsShowTheirGlyphInTheirColours) {
  struct Case {
    int row, column;
    std::uint8_t ch;
    int fg, bg;
    std::uint32_t fg_rgb, bg_rgb;
  };
  // All four cells are written before the picture is taken. If writing the last cell of the screen
  // scrolled it, the text in row 1 would be gone and row 12 would have moved up, and the checks
  // would fail.
  const Case cases[] = {
      {1, 1, 'A', 14, 1, yellow, blue},
      {12, 40, 0xC9, 15, 4, white, red},     // double-line corner
      {25, 80, 0xDB, 6, 0, brown, black},    // full block in the last cell
      {7, 3, 'g', 0, 7, black, light_grey},  // reversed text
  };
  for (const Case& c : cases) {
    console.set_colour(c.fg, c.bg);
    console.locate(c.row, c.column);
    console.put_text(std::string(1, static_cast<char>(c.ch)));
  }
  const Image image = rasterize(console);
  // The size is asserted, not just expected, because the cell checks below index the pixel array
  // without bounds checks.
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (const Case& c : cases) expect_cell(image, c.row, c.column, c.ch, c.fg_rgb, c.bg_rgb);
}

TEST_F(RasterTest, ShowsTheVisualPage) {
  // The first number is the page written to and the second the page shown. The Z therefore goes to
  // page 1 while page 0 is still on view, and it appears once both numbers are 1, without being
  // written again.
  console.set_pages(1, 0);
  console.locate(1, 1);
  console.put_text("Z");
  EXPECT_EQ(testing::read_cell(rasterize(console), 1, 1), ' ');
  console.set_pages(1, 1);
  EXPECT_EQ(testing::read_cell(rasterize(console), 1, 1), 'Z');
}

TEST_F(RasterTest, BlinkingCharactersVanishInTheOffPhaseOverTheirBackground) {
  // Adding 16 to a foreground colour makes the character blink, so 28 is colour 12 with blinking.
  console.set_colour(16 + 12, 2);  // blinking light red on green
  console.locate(5, 10);
  console.put_text("X");
  console.set_colour(7, 0);
  console.put_text("Y");  // not blinking: shown in both phases
  expect_cell(rasterize(console, true), 5, 10, 'X', light_red, green);
  const Image off = rasterize(console, false);
  // In the off phase the cell must look like a blank on the same green background. The Y beside it
  // proves that the phase affects blinking cells and not the whole row.
  expect_cell(off, 5, 10, ' ', light_red, green);
  expect_cell(off, 5, 11, 'Y', light_grey, black);
}

TEST_F(RasterTest, CursorHasItsShapeAndPhase) {
  struct Case {
    int first, last;
    std::vector<int> lit_rows;  // of the 16 rows of the cell
  };
  const std::vector<Case> cases = {
      {6, 7, {12, 13, 14, 15}},
      {0, 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {3, 3, {6, 7}},
      {6, 1, {0, 1, 2, 3, 12, 13, 14, 15}},  // first below last wraps round the cell
  };
  // Clearing with yellow on blue gives the empty cell a known foreground, so lit cursor rows must
  // be yellow and the remaining rows blue.
  console.set_colour(14, 1);
  console.clear_screen();  // the cursor takes the colour of the cell it is in
  for (const Case& c : cases) {
    console.locate(10, 20, true, c.first, c.last);
    const Image image = rasterize(console, true);
    for (int y = 0; y < 16; ++y) {
      const bool lit = std::find(c.lit_rows.begin(), c.lit_rows.end(), y) != c.lit_rows.end();
      // Row 10, column 20 starts at pixel x = 19 * 8 = 152 and y = 9 * 16 = 144.
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(image, 19 * 8 + x, 9 * 16 + y), lit ? yellow : blue)
            << "shape " << c.first << "-" << c.last << " row " << y;
    }
  }
  // Hidden in the cursor's off phase and when invisible; its own phase apart from the blink's.
  console.locate(10, 20, true, 0, 7);
  // The second argument is the blink phase and the third the cursor's own phase. When the third is
  // left out the cursor follows the blink phase, so a single false hides it, while false with true
  // shows it.
  expect_cell(rasterize(console, false), 10, 20, ' ', yellow, blue);
  expect_cell(rasterize(console, true, false), 10, 20, ' ', yellow, blue);
  EXPECT_EQ(at(rasterize(console, false, true), 19 * 8, 9 * 16), yellow);
  // Switching the cursor off must win over an on phase.
  console.show_cursor(false);
  expect_cell(rasterize(console, true), 10, 20, ' ', yellow, blue);
}

// The 320 by 200 picture fills the same 640 by 400 image, so pixel (x, y) becomes the four image
// pixels from (2x, 2y) to (2x + 1, 2y + 1). The background colour stands in for value 0, and the
// palette number picks the colours of values 1 to 3.
TEST_F(RasterTest, GraphicsPixelsAreDoubledInThePaletteWithTheBackground) {
  struct Case {
    int background, palette;
    std::uint32_t colours[4];
  };
  const Case cases[] = {
      {0, 1, {black, cyan, magenta, white}},
      {1, 0, {blue, green, red, brown}},
      {14, 1, {yellow, cyan, magenta, white}},
  };
  console.set_mode(ScreenMode::graphics320);
  // Each byte holds four pixels of two bits, the leftmost in the high bits: 0x1B is 00 01 10 11.
  // Even rows lie in the first bank and odd rows in the second, 80 bytes to a row, so row 199 is
  // row 99 of the second bank.
  auto& video = console.video_memory();
  video[0] = 0x1B;                                    // row 0: pixels 0,1,2,3 = 0,1,2,3
  video[graphics_bank_offset + 79] = 0xE4;            // row 1: pixels 316-319 = 3,2,1,0
  video[graphics_bank_offset + 99 * 80 + 40] = 0x80;  // row 199: pixel 160 = 2
  // The video memory is filled once and kept for every case, so changing the colours must recolour
  // pixels that are already there.
  for (const Case& c : cases) {
    console.set_graphics_colour(c.background, c.palette);
    const Image image = rasterize(console);
    for (int value = 0; value < 4; ++value) {
      // Runs over the four image pixels of one doubled pixel; d = 3 gives dx = 1 and dy = 1. Row 1
      // was stored in reverse, so a value is found at pixel 319 - value.
      for (int d = 0; d < 4; ++d) {
        const int dx = d % 2, dy = d / 2;
        EXPECT_EQ(at(image, 2 * value + dx, dy), c.colours[value]) << "row 0 value " << value;
        EXPECT_EQ(at(image, 2 * (319 - value) + dx, 2 + dy), c.colours[value]) << "row 1";
      }
    }
    // Pixel 160 of row 199 covers x 320 and 321 and y 398 and 399. Its right neighbour at x = 322
    // must still show the background, so the doubling does not spill over.
    EXPECT_EQ(at(image, 320, 398), c.colours[2]);
    EXPECT_EQ(at(image, 321, 399), c.colours[2]);
    EXPECT_EQ(at(image, 322, 399), c.colours[0]);
  }
}

TEST_F(RasterTest, PngKeepsEveryPixel) {
  console.set_colour(14, 1);
  console.clear_screen();
  console.locate(12, 30);
  console.put_text("Screenshot \xC9\xCD\xBB");
  const Image image = rasterize(console);
  const auto path = tw::testing::fresh_test_directory() / "screenshot.png";
  write_png(image, path);
  const Image back = testing::read_png(path);
  // The picture is already in memory, so the file can go before the checks, and a failed check
  // leaves nothing behind.
  std::filesystem::remove(path);
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 400);
  EXPECT_EQ(back.pixels, image.pixels);
  // The text went in as code page 437 bytes and is read back from the pixels as UTF-8, hence the
  // box characters in the expected string.
  EXPECT_NE(testing::read_text_screen(back).find("Screenshot ╔═╗"), std::string::npos);
}

TEST(WritePng, UnwritablePathThrows) {
  Image image{2, 2, std::vector<std::uint32_t>(4, 0)};
  // None of the folders below the fresh directory exist, so write_png must report the failure and
  // not create them.
  const auto missing_folder = tw::testing::fresh_test_directory() / "no" / "such" / "folder";
  EXPECT_THROW(write_png(image, missing_folder / "x.png"), std::runtime_error);
}

// ---------------------------------------------------------------- fonts

// The fonts built into the program are the ones chosen from the font directory, glyph for glyph.
TEST(ConsoleFonts, BuiltInFontsAreTheFontsChosenFromTheFontDirectory) {
  // The fonts are chosen again from the directory while the test runs, so a change to the font
  // files or to the way they are chosen shows up here until the built-in copies agree.
  const BitmapFont text = choose_text_font(TARNWICK_FONT_DIR);
  EXPECT_EQ(text_font().width, text.width);
  EXPECT_EQ(text_font().height, text.height);
  EXPECT_EQ(text_font().glyphs, text.glyphs);
  const BitmapFont graphics = choose_graphics_font(TARNWICK_FONT_DIR);
  EXPECT_EQ(graphics_font().height, graphics.height);
  EXPECT_EQ(graphics_font().glyphs, graphics.glyphs);
}

TEST(ConsoleFonts, TextFontDrawsDoubleLineBoxesAndGraphicsFontHasAscii) {
  const BitmapFont& text = text_font();
  EXPECT_EQ(text.width, 8);
  EXPECT_EQ(text.height, 16);
  // ═ has two full-width bands of rows with a gap between them.
  int bands = 0;
  // Remembers whether the previous row was full, so that a band several rows thick counts once:
  // full, full, gap, full gives 2.
  bool in_band = false;
  for (int y = 0; y < 16; ++y) {
    bool full = true;
    for (int x = 0; x < 8; ++x) full = full && text.pixel(0xCD, x, y);
    if (full && !in_band) ++bands;
    in_band = full;
  }
  EXPECT_EQ(bands, 2);
  EXPECT_NE(text.glyphs[0xC9], text.glyphs[0xDA]);  // ╔ is not ┌
  const BitmapFont& graphics = graphics_font();
  EXPECT_EQ(graphics.width, 8);
  EXPECT_EQ(graphics.height, 8);
  // Starts at 0x21 because the space at 0x20 is rightly blank.
  for (int ch = 0x21; ch <= 0x7E; ++ch) {
    bool any = false;
    for (auto row : graphics.glyphs[static_cast<std::size_t>(ch)]) any = any || row != 0;
    EXPECT_TRUE(any) << "no glyph for " << static_cast<char>(ch);
  }
}

// A synthetic font: glyph g has g in its first row and lists the character of byte 255 - g, so that
// ordering by code page 437 must reverse it.
struct SyntheticFont : ::testing::Test {
  std::filesystem::path dir = tw::testing::fresh_test_directory();
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One byte per row of 8 pixels, glyph after glyph. With height 8, glyph 5 is 5, 1, 2, 3, 4, 5,
  // 6, 7, so the first byte tells which glyph the loader picked.
  static std::string glyphs(int height) {
    std::string bytes;
    for (int g = 0; g < 256; ++g)
      for (int y = 0; y < height; ++y) bytes.push_back(static_cast<char>(y == 0 ? g : y));
    return bytes;
  }
  // Writes the lowest byte first whatever the machine's own order: 256 becomes 00 01 00 00.
  static void put_u32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  }
  // `skip` leaves one character out of the table.
  static std::string psf2(char32_t skip = 0) {
    std::string s = "\x72\xB5\x4A\x86";
    // The four magic bytes and these seven fields make 4 + 7 * 4 = 32 bytes, the header size given
    // in the second field. The glyphs follow directly, and the test of damaged fonts cuts at
    // offsets that count on this.
    for (std::uint32_t v : {0u, 32u, 1u, 256u, 8u, 8u, 8u}) put_u32(s, v);
    s += glyphs(8);
    // Glyph 190 lists byte 65, 'A', and 'e' belongs to glyph 154; had the sequence claimed it,
    // byte 101 would show glyph 0. The sequence is written as two literals because an e straight
    // after \xFE would be read as another hex digit.
    for (int g = 0; g < 256; ++g) {
      const char32_t c = cp437_to_unicode(static_cast<std::uint8_t>(255 - g));
      if (c != skip) s += utf8_of(c);
      // A sequence (e with a combining acute) after glyph 0's own character must not claim 'e'.
      if (g == 0)
        s += "\xFE"
             "e\xCC\x81";
      // Ends the entry of this glyph. It is written even when the character was skipped, as later
      // entries would otherwise move to the wrong glyph.
      s.push_back('\xFF');
    }
    return s;
  }
  // The older format has a 4-byte header and glyphs of 16 rows. Its table holds 16-bit characters,
  // low byte first, and FF FF ends an entry, so U+2302 is stored as 02 23.
  static std::string psf1() {
    std::string s = "\x36\x04\x02\x10";
    s += glyphs(16);
    for (int g = 0; g < 256; ++g) {
      const char32_t c = cp437_to_unicode(static_cast<std::uint8_t>(255 - g));
      s.push_back(static_cast<char>(c & 0xFF));
      s.push_back(static_cast<char>(c >> 8));
      s += "\xFF\xFF";
    }
    return s;
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes, bool gzip) {
    const auto path = dir / name;
    if (gzip) {
      gzFile file = gzopen(path.c_str(), "wb");
      gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
      gzclose(file);
    } else {
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before a caller loads the file.
      std::ofstream(path, std::ios::binary) << bytes;
    }
    return path;
  }
  // Byte b must have received glyph 255 - b, which carries that number in its first row: byte 65
  // shows 190. The size is asserted first because an empty glyph has no first row to read.
  static void expect_reversed(const BitmapFont& font, int height) {
    EXPECT_EQ(font.height, height);
    for (int b = 1; b < 256; ++b) {
      if (b == ' ') continue;  // byte 0 and the blank share one glyph
      ASSERT_EQ(font.glyphs[static_cast<std::size_t>(b)].size(), static_cast<std::size_t>(height));
      EXPECT_EQ(font.glyphs[static_cast<std::size_t>(b)][0], 255 - b) << "byte " << b;
    }
    EXPECT_EQ(font.glyphs[0], font.glyphs[' ']);
  }
};

TEST_F(SyntheticFont, Psf2IsOrderedByCodePageThroughItsUnicodeTable) {
  expect_reversed(load_psf_font(write("f.psf", psf2(), false)), 8);
}

TEST_F(SyntheticFont, GzipPsf1IsOrderedByCodePageThroughItsUnicodeTable) {
  expect_reversed(load_psf_font(write("f.psf.gz", psf1(), true)), 16);
}

TEST_F(SyntheticFont, BadFontsAreRefused) {
  const std::string good = psf2();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case damages one stage of loading. The third keeps the header and 100 of the 256 * 8 =
  // 2048 glyph bytes; the fourth is complete except that no glyph lists U+2302, so a single
  // missing character is enough to refuse a font.
  const Case cases[] = {
      {"not a font", "hello, world"},
      {"header cut short", good.substr(0, 20)},
      {"glyphs cut short", good.substr(0, 32 + 100)},
      {"no glyph for the house character", psf2(0x2302)},
  };
  for (const Case& c : cases)
    EXPECT_THROW(load_psf_font(write("bad.psf", c.bytes, false)), std::runtime_error) << c.what;
  EXPECT_THROW(load_psf_font(dir / "missing.psf.gz"), std::runtime_error);
}

}  // namespace
}  // namespace tw
