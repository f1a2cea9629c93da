// The picture builder and the ranch descriptions: the delivered pictures, the layout of the ranch
// map against the map screen's regions, and each check, run through the data builder itself on
// copies of the data sources in which one source is changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "console/psf_font.h"
#include "host/headless_host.h"
#include "shell/ranch_regions.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"
#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

// A picture file loaded onto a fresh graphics screen.
struct PictureScreen {
  PictureScreen(const fs::path& directory, const std::string& name)
      : console(host, FileSystem(directory)) {
    console.set_mode(ScreenMode::graphics320);
    console.load_picture(name, 0);
  }
  // Declared before the console because members are built in this order and the console's
  // constructor takes the host; swapped, it would be given a host not yet constructed.
  HeadlessHost host;
  Console console;
};

const fs::path delivered = TARNWICK_DELIVERED_DIR;

struct DeliveredPicture {
  fs::path directory;
  const char* name;
};

TEST(DeliveredPictures, AreWholeGraphicsScreensInAllFourColours) {
  const DeliveredPicture pictures[] = {{delivered, "KTB.pic"},
                                       {delivered, "treasure.PIC"},
                                       {delivered / "data", "FARM.PIC"},
                                       {delivered / "data", "tarra.PIC"}};
  for (const DeliveredPicture& picture : pictures) {
    const std::string bytes = read_file(picture.directory / picture.name);
    // A wrong size stops the test before the console loads the file. The seven header bytes are
    // then compared with the length given, since a string made from the literal alone would end at
    // its first zero, after one byte.
    ASSERT_EQ(bytes.size(), 7u + 16384u) << picture.name;
    EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7)) << picture.name;
    PictureScreen screen(picture.directory, picture.name);
    int count[4] = {};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) ++count[screen.console.point(x, y)];
    for (int colour = 0; colour < 4; ++colour)
      EXPECT_GT(count[colour], 200) << picture.name << " colour " << colour;
  }
}

struct MapPoint {
  const char* place;
  int x, y;    // a cursor position
  int region;  // its description
  int colour;  // of the picture under the cursor's centre
};

TEST(DeliveredPictures, RanchPlacesLieInTheirRegions) {
  const MapPoint points[] = {
      {"bunk house wall", 110, 71, 1, 3},   {"bunk house roof", 114, 59, 1, 2},
      {"forge wall", 162, 107, 2, 3},       {"barn wall", 146, 131, 3, 2},
      {"barn roof", 146, 119, 3, 2},        {"boss's house wall", 94, 153, 4, 3},
      {"boss's house roof", 82, 145, 4, 2}, {"road", 170, 5, 5, 0},
      {"river water", 50, 187, 6, 1},       {"willow on the bank", 26, 175, 6, 1},
      {"start: the tank", 82, 117, 7, 3},   {"barley", 30, 101, 7, 1},
  };
  PictureScreen screen(delivered / "data", "FARM.PIC");
  for (const MapPoint& p : points) {
    const int x = p.x;
    const int y = p.y;
    // A position must lie a whole number of steps from the minimum, or a cursor moving in those
    // steps could not reach it. The region is then looked up by the cursor's top left corner, the
    // colour at its centre.
    EXPECT_EQ((x - ranch_cursor_min_x) % ranch_cursor_step_x, 0) << p.place;
    EXPECT_EQ((y - ranch_cursor_min_y) % ranch_cursor_step_y, 0) << p.place;
    EXPECT_EQ(ranch_region(x, y), p.region) << p.place;
    EXPECT_EQ(screen.console.point(x + ranch_cursor_width / 2, y + ranch_cursor_height / 2),
              p.colour)
        << p.place;
  }
  // Both edges belong to the panel. ASSERT stops at the first coloured pixel, so a spoiled panel
  // reports one place instead of a failure for each pixel.
  for (int y = ranch_panel_top; y <= ranch_panel_bottom; ++y)
    for (int x = ranch_panel_left; x <= ranch_panel_right; ++x)
      ASSERT_EQ(screen.console.point(x, y), 0) << "panel pixel (" << x << ", " << y << ")";
}

TEST(DeliveredPictures, TheCursorIsAFrameThatInvertsWhatItCrosses) {
  // The map screen captures the cursor as the inverse of the start rectangle and XORs it: the tank
  // drawn there with a black margin of two pixels makes a frame two pixels wide, open inside.
  PictureScreen screen(delivered / "data", "FARM.PIC");
  // The far corner given to get_block is part of the block, hence the - 1: the block comes out as
  // wide and as high as the cursor.
  const GraphicsBlock block = screen.console.get_block(
      ranch_cursor_start_x, ranch_cursor_start_y, ranch_cursor_start_x + ranch_cursor_width - 1,
      ranch_cursor_start_y + ranch_cursor_height - 1);
  for (int row = 0; row < block.height; ++row)
    for (int column = 0; column < block.width; ++column) {
      const bool margin =
          row < 2 || row >= block.height - 2 || column < 2 || column >= block.width - 2;
      // 3 minus a colour is its inverse in two bits. The black margin gives 3, which under XOR
      // turns 0 into 3 and 1 into 2; the white tank gives 0, which leaves the picture as it is.
      EXPECT_EQ(3 - block.pixels[static_cast<std::size_t>(row * block.width + column)],
                margin ? 3 : 0)
          << "cursor pixel " << column << ", " << row;
    }
}

TEST(DeliveredRanchDescriptions, HoldSevenTextsThatFitThePanel) {
  ItemReader reader(read_file(delivered / "data" / "RANCH.NTS"));
  // The loop below reads seven texts, so another count stops the test here.
  ASSERT_EQ(reader.read_integer(), ranch_region_count);
  const char* const openings[] = {
      "THE BUNK HOUSE.",         "THE FORGE.",       "THE BARN.",
      "THE BOSS'S HOUSE.",       "THE COUNTY ROAD.", "THE VELLING RIVER.",
      "THE FIELDS AND THE YARD."};
  for (const char* opening : openings) {
    std::string rest = reader.read_string();
    // A search backwards from position 0 can match just at the start, so the text must begin with
    // these words. The openings stand in the order of the region numbers.
    EXPECT_EQ(rest.rfind(opening, 0), 0u) << rest;
    int lines = 0;
    // Each pass cuts off one line: split_line leaves the line in its first argument and the
    // remainder in its second, so a copy of the text is passed. At 13 columns "exactly13char next"
    // would count as two lines. The loop ends when nothing remains.
    while (!rest.empty()) {
      std::string line = rest;
      split_line(line, rest, ranch_description_width);
      ++lines;
    }
    EXPECT_LE(lines, ranch_description_max_lines) << opening;
  }
  EXPECT_TRUE(reader.at_end());
}

class PictureBuilder : public testing::DataBuilderTest {};

TEST_F(PictureBuilder, DrawsEachCommandWithTheConsolesOperations) {
  write_file(source() / "pictures" / "KTB.draw",
             "# every command once\n"
             "line 0 0 9 0 white\n"
             "line 0 2 15 2 cyan dash 0xF0F0   # four on, four off\n"
             "box 20 0 24 4 magenta\n"
             "fill_box 30 0 32 2 3\n"
             "path white 40 0 44 0 44 4\n"
             "box 50 0 56 6 white\n"
             "paint 53 3 cyan border white\n"
             "pixel 60 0 magenta\n"
             "repeat 3 4 1\n"
             "  repeat 2 0 10\n"
             "    pixel 70 0 white\n"
             "  end\n"
             "end\n"
             "label 100 20 magenta \"Ab\" scale 3\n"
             "text 5 3 \"Hi\"\n");
  // The colours expected below follow from the names in the source: cyan is 1, magenta 2 and white
  // 3, with 0 for pixels left undrawn.
  ASSERT_EQ(build().status, 0);
  PictureScreen screen(out(), "KTB.pic");
  const Console& c = screen.console;
  EXPECT_EQ(c.point(0, 0), 3);
  EXPECT_EQ(c.point(9, 0), 3);
  EXPECT_EQ(c.point(10, 0), 0);
  // The dash 0xF0F0 starts with four bits on and four off: x 0 to 3 are drawn, 4 to 7 skipped and
  // 8 to 11 drawn again.
  EXPECT_EQ(c.point(3, 2), 1);
  EXPECT_EQ(c.point(4, 2), 0);
  EXPECT_EQ(c.point(8, 2), 1);
  EXPECT_EQ(c.point(20, 2), 2);
  EXPECT_EQ(c.point(22, 2), 0);
  EXPECT_EQ(c.point(32, 2), 3);
  EXPECT_EQ(c.point(44, 2), 3);
  // This point lies on the straight line from the path's last point (44, 4) back to its first (40,
  // 0), so it shows that a path is not closed.
  EXPECT_EQ(c.point(42, 2), 0);
  EXPECT_EQ(c.point(53, 3), 1);
  EXPECT_EQ(c.point(51, 5), 1);
  EXPECT_EQ(c.point(57, 3), 0);  // the fill stops at the border
  EXPECT_EQ(c.point(60, 0), 2);
  // The outer repeat shifts by (4, 1) and the inner by (0, 10), and the shifts add up. The point
  // (82, 3) checked afterwards is where a fourth outer copy would fall.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(c.point(70 + 4 * i, i + 10 * j), 3) << i << ", " << j;
  EXPECT_EQ(c.point(82, 3), 0);

  const BitmapFont& font = graphics_font();
  // At scale 3 a font pixel covers 3 x 3 screen pixels and a letter 24 x 24. The pixel at x 30, y
  // 7 belongs to b: font column (30 % 24) / 3 = 2, row 7 / 3 = 2. Pixels the font leaves out must
  // be 0.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x) {
      const char ch = x < 24 ? 'A' : 'b';
      EXPECT_EQ(c.point(100 + x, 20 + y), font.pixel(ch, (x % 24) / 3, y / 3) ? 2 : 0)
          << "label pixel " << x << ", " << y;
    }
  // The text command counts rows and columns from 1 in cells of 8 pixels: row 5, column 3 starts
  // at x (3 - 1) * 8 = 16 and y (5 - 1) * 8 = 32.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(c.point(16 + x, 32 + y), font.pixel(x < 8 ? 'H' : 'i', x % 8, y) ? 3 : 0)
          << "text pixel " << x << ", " << y;
}

struct FailingSource {
  const char* file;  // under data/
  std::string text;  // appended to the file, or its whole text when `replace`
  bool replace;
  const char* reason;  // a part of the message; null for a source that builds
};

TEST_F(PictureBuilder, EachCheckFailsTheBuildWithItsPlaceAndReason) {
  const std::string ranch_heads =
      "= 1 a\nA.\n= 2 b\nB.\n= 3 c\nC.\n= 4 d\nD.\n= 5 e\nE.\n= 6 f\nF.\n";
  // Five copies 50 apart put the pixel at y 0, 50, 100, 150 and 200, and the screen ends at 199.
  // Two nested repeats of 1000 ask for 1000000 commands. The pixel (9, 15) falls in the cell of
  // the W, x and y 8 to 15, so that letter no longer reads. The treasure.draw case appends to the
  // real source, so adding or removing lines there changes the line number 78.
  const FailingSource cases[] = {
      {"pictures/KTB.draw", "lien 0 0 9 9 white\n", true, "KTB.draw:1: unknown command 'lien'"},
      {"pictures/KTB.draw", "# start\nline 0 0 320 9 white\n", true,
       "KTB.draw:2: point (320, 9) is off the screen"},
      {"pictures/KTB.draw", "repeat 5 0 50\n pixel 0 0 3\nend\n", true,
       "KTB.draw:2: point (0, 200) is off the screen"},
      {"pictures/KTB.draw", "box 0 0 9 9\n", true, "KTB.draw:1: missing colour"},
      {"pictures/KTB.draw", "box 0 0 9 9 red\n", true, "colour must be 0-3 or black"},
      {"pictures/KTB.draw", "circle 10 10 x 3\n", true, "radius must be a whole number, not 'x'"},
      {"pictures/KTB.draw", "pixel 1 1 3 4\n", true, "KTB.draw:1: unexpected '4'"},
      {"pictures/KTB.draw", "text 1 1 \"open\n", true, "KTB.draw:1: the text has no closing quote"},
      {"pictures/KTB.draw", "text 1 38 \"long\"\n", true, "the text runs past column 40"},
      {"pictures/KTB.draw", "text 26 1 \"x\"\n", true, "row 26 is outside 1-25"},
      {"pictures/KTB.draw", "repeat 2 8 0\ntext 1 1 \"x\"\nend\n", true, "cannot be repeated"},
      {"pictures/KTB.draw", "label 300 0 3 \"long\"\n", true, "the label runs off the screen"},
      {"pictures/KTB.draw", "label 0 0 3 \"caf\xC3\xA9\"\n", true, "printable ASCII"},
      {"pictures/KTB.draw", "label 4 8 3 \"Word\"\n", true,
       "KTB.draw:1: \"Word\" at (4, 8) is off the 8 x 8 text grid"},
      {"pictures/KTB.draw", "label 8 8 3 \"Word\" scale 2\n", true,
       "KTB.draw:1: \"Word\" at scale 2 reads neither as text nor as block lettering"},
      {"pictures/KTB.draw", "label 8 8 3 \"Word\" scale 3\n", true, nullptr},
      {"pictures/KTB.draw", "label 8 8 3 \"Word\"\npixel 9 15 1\n", true,
       "KTB.draw:1: \"Word\" reads as \" ord\""},
      {"pictures/KTB.draw", "text 2 2 \"Hi\"\nline 8 8 15 8 2\n", true,
       "KTB.draw:1: \"Hi\" reads as \" i\""},
      {"pictures/treasure.draw", "label 4 100 white \"x\"\n", false,
       "treasure.draw:78: \"x\" at (4, 100) is off the 8 x 8 text grid"},
      {"pictures/KTB.draw", "pixel 0 0 3\nrepeat 2 1 1\npixel 0 0 3\n", true,
       "KTB.draw:2: repeat without end"},
      {"pictures/KTB.draw", "end\n", true, "KTB.draw:1: end without repeat"},
      {"pictures/KTB.draw", "repeat 2 400 0\nend\n", true, "dx 400 is outside -320-320"},
      {"pictures/KTB.draw", "repeat 1000 0 0\nrepeat 1000 0 0\npixel 0 0 3\nend\nend\n", true,
       "KTB.draw:3: the repeats draw more than 200000 commands"},
      {"pictures/KTB.draw", "place 1 0 0 9 9\n", true,
       "KTB.draw:1: places are checked on the ranch map only"},
      {"pictures/FARM.draw", "place 3 20 40 50 60\n", false, "on place 3 is described as region 7"},
      {"pictures/FARM.draw", "place 8 20 40 50 60\n", false, "regions 1-7 only"},
      {"pictures/FARM.draw", "place 7 0 0 5 5\n", false, "the map cursor cannot stand on place 7"},
      {"pictures/FARM.draw", "pixel 315 148 white\n", false,
       "the panel must stay blank, but pixel (315, 148) has colour 3"},
      {"pictures/FARM.draw", "fill_box 82 117 92 129 white\n", false,
       "the map cursor would not show"},
      {"ranch/RANCH.txt", ranch_heads + "= 8 g\nG.\n", true,
       "expected the heading of description 7"},
      {"ranch/RANCH.txt", ranch_heads, true, "needs descriptions 1-7, found 6"},
      {"ranch/RANCH.txt", "Text.\n", true, "RANCH.txt:1: text before the first heading"},
      {"ranch/RANCH.txt", ranch_heads + "= 7 g\n", true, "RANCH.txt:13: the description is empty"},
      {"ranch/RANCH.txt", ranch_heads + "= 7 g\nHe said \"no\".\n", true, "no double quote"},
      {"ranch/RANCH.txt", ranch_heads + "= 7 g\nHorseshoe-pitching men.\n", true,
       "the word 'Horseshoe-pitching' is longer than a panel line of 13"},
      {"ranch/RANCH.txt",
       [&] {
         std::string text = ranch_heads + "= 7 g\n";
         // A phrase takes 12 of the 13 columns and the next word would need 19, so the text breaks
         // after each phrase: 17 lines, one more than the panel holds.
         for (int i = 0; i < 17; ++i) text += "twelve chars\n";  // one line of the panel each
         return text;
       }(),
       true, "wraps to 17 lines; the panel holds 16"},
  };
  for (const FailingSource& c : cases) {
    const fs::path target = source() / c.file;
    // Kept for two uses: a case without `replace` appends to it, so the ranch map's own commands
    // still apply, and it is put back after the build because the cases share one copy.
    const std::string original = read_file(target);
    write_file(target, c.replace ? c.text : original + c.text);
    const BuildResult result = build();
    // Tested first because the searches below need a reason that is not null. The continue skips
    // the restore at the end of the loop, so this branch puts the source back itself.
    if (c.reason == nullptr) {  // a case that builds
      EXPECT_EQ(result.status, 0) << c.file << ": " << c.text << result.messages;
      write_file(target, original);
      continue;
    }
    EXPECT_NE(result.status, 0) << c.file << ": " << c.reason;
    EXPECT_NE(result.messages.find(c.reason), std::string::npos)
        << "expected '" << c.reason << "' in: " << result.messages;
    EXPECT_NE(result.messages.find(fs::path(c.file).filename().string()), std::string::npos)
        << result.messages;
    write_file(target, original);
  }
}

TEST_F(PictureBuilder, ARegionWithoutAPlaceFailsTheBuild) {
  const fs::path farm = source() / "pictures" / "FARM.draw";
  // The newline ties the match to the start of a line, and the blank after 4 keeps out numbers
  // such as 40. The # turns a matching line into a comment, so the places of the other regions
  // stay declared.
  write_file(farm, std::regex_replace(read_file(farm), std::regex("\nplace 4 "), "\n# place 4 "));
  const BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("FARM.draw: no place is declared for region 4"), std::string::npos)
      << result.messages;
}

TEST_F(PictureBuilder, ASourceThatNoPictureIsMadeFromFailsTheBuild) {
  // The command itself is valid, so what must fail the build is the file's name, which belongs to
  // no delivered picture.
  write_file(source() / "pictures" / "Farm2.draw", "pixel 0 0 3\n");
  const BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("Farm2.draw: no delivered picture is made from this source"),
            std::string::npos)
      << result.messages;
}

}  // namespace
}  // namespace tw
