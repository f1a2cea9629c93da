/*
 * Plays scripted keys on the ranch map and checks cursor movement, region descriptions, the
 * treasure search and the errors raised for bad files. The fixture draws two pictures, keeps
 * copies of their video memory and saves them for the map to load, along with a descriptions file
 * that tests may rewrite. Each run starts with the cursor at (82, 117), and a step is 4 pixels
 * across or 2 up or down, which turns the step counts in the case tables into positions. Results
 * come from one snapshot per key, the pixels left afterwards and a log of tones.
 */
#include "shell/ranch_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/key_script.h"
#include "shell/ranch_regions.h"
#include "shell/screens.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/notes_files.h"
#include "support/screen_recorder.h"
#include "support/text.h"
#include "toolkit/wrap_text.h"

namespace tw {
namespace {

using testing_shell::dump_row;
using testing_shell::Snapshot;

// Keeps the pitch of each tone and drops its start and length, so tones can be counted here while
// timing is checked through the snapshots.
struct ToneLog : SoundSink {
  std::vector<double> frequencies;
  void tone(TimeUs, double frequency_hz, TimeUs) override { frequencies.push_back(frequency_hz); }
  void stop(TimeUs) override {}
  int count(double frequency) const {
    int n = 0;
    for (double f : frequencies) n += f == frequency;
    return n;
  }
};

// Expected pauses are multiplied by this. With a speed of 1, a pause that ignored the setting
// would go unnoticed.
constexpr int speed = 2;

// The cursor rectangle of the test picture: colours 1 and 2 in a checker, so the captured cursor
// (its inverse) has no pixel of colour 0 and shows wherever it stands on the blank rest.
int start_rectangle_colour(int x, int y) { return (x + y) % 2 + 1; }
bool in_start_rectangle(int x, int y) {
  return x >= ranch_cursor_start_x && x < ranch_cursor_start_x + ranch_cursor_width &&
         y >= ranch_cursor_start_y && y < ranch_cursor_start_y + ranch_cursor_height;
}

// The number makes each region's text distinct, and the length forces several lines in the narrow
// panel.
std::string description_of(int region) {
  return "Region " + std::to_string(region) + " is described in words that wrap";
}

struct RanchMapTest : ::testing::Test {
  std::filesystem::path home = testing::fresh_test_directory();
  testing_shell::ScreenRecorder host;
  Console console{host, FileSystem(home)};
  Session session{console};
  ToneLog tones;
  VideoMemory farm{};
  VideoMemory treasure{};

  RanchMapTest() {
    session.config.speed = speed;
    session.config.data_directory.path = "DATA\\";
    std::filesystem::create_directories(home / "DATA");
    host.set_sound_sink(&tones);
    console.set_mode(ScreenMode::graphics320);
    for (int y = 0; y < graphics_height; ++y)
      for (int x = 0; x < graphics_width; ++x)
        if (in_start_rectangle(x, y)) console.pset(x, y, start_rectangle_colour(x, y));
    // Copied from the same screen that is saved next, so a test can compare the whole loaded
    // picture with it. Everything outside the rectangle must stay blank, because find_cursor takes
    // a lit pixel there for the cursor.
    farm = console.video_memory();
    console.save_picture("DATA\\FARM.PIC", 0, video_memory_bytes);
    console.clear_screen();
    // The large box makes this picture differ from the farm, so a comparison tells which of the
    // two is shown.
    console.draw_line(10, 10, 300, 190, 3, LineShape::filled_box);
    treasure = console.video_memory();
    console.save_picture("treasure.PIC", 0, video_memory_bytes);
    // Back to text mode, so that graphics mode in the first snapshot is the map's own doing.
    console.set_mode(ScreenMode::text80);
    std::vector<std::string> descriptions;
    for (int region = 1; region <= 7; ++region) descriptions.push_back(description_of(region));
    write_descriptions(descriptions);
  }
  // tones is declared after host and is therefore destroyed before it, so the host has to give up
  // the pointer first.
  ~RanchMapTest() override { host.set_sound_sink(nullptr); }

  // A negative count stands for the real number of texts. Any other value is written as it is,
  // which lets a test announce more descriptions than the file holds.
  void write_descriptions(const std::vector<std::string>& texts, int count = -1) {
    std::string file = std::to_string(count < 0 ? static_cast<int>(texts.size()) : count) + "\r\n";
    for (const std::string& text : texts) file += "\"" + text + "\"\r\n";
    testing::write_file(home / "DATA" / "RANCH.NTS", file);
  }

  // Expects the map to end normally. Tests that expect an error call ranch_map themselves, since
  // keys may then be left unplayed.
  RanchMapEnd run(const std::string& keys) {
    host.append_script(parse_key_script(keys));
    const RanchMapEnd end = ranch_map(session);
    EXPECT_TRUE(host.script_used_up());
    return end;
  }

  // Where the cursor stands: the top-left of the pixels it lights on the blank picture, away from
  // its start rectangle and the panel.
  int cursor_x = -1, cursor_y = -1;
  // Rows are scanned from the top, so the first lit pixel gives y, while x is the smallest over
  // all rows. Both stay -1 if nothing is lit.
  void find_cursor() {
    cursor_x = cursor_y = -1;
    for (int y = 0; y < graphics_height; ++y)
      for (int x = 0; x < ranch_panel_left; ++x)
        if (!in_start_rectangle(x, y) && console.point(x, y) != 0) {
          if (cursor_y < 0) cursor_y = y;
          if (cursor_x < 0 || x < cursor_x) cursor_x = x;
        }
  }

  // The panel text of a graphics screen: row `row`, 14 columns from column 27.
  static std::string panel_text(const Snapshot& shot, int row) {
    return dump_row(shot.text, row).substr(26, 14);
  }
  const Snapshot& last() const { return host.snapshots.back(); }
};

using testing::repeat;

TEST_F(RanchMapTest, OpeningShowsThePictureAsLoadedAndCapturesTheInvertedRectangle) {
  // Three steps right: the start rectangle is passed over once (lit) and the cursor lands clear
  // of it, at x 94.
  run(repeat("{Right}", 3) + "{Esc}");
  // Each snapshot is taken before its key acts, so 0 is the opening screen and 3 is the screen on
  // which Esc is pressed.
  ASSERT_EQ(host.snapshots.size(), 4u);
  EXPECT_EQ(host.snapshots[0].mode, ScreenMode::graphics320);
  // Equality over the whole memory also shows that the cursor has not been drawn at this point.
  EXPECT_EQ(host.snapshots[0].video, farm);
  for (int dy = 0; dy < ranch_cursor_height; ++dy)
    for (int dx = 0; dx < ranch_cursor_width; ++dx) {
      const int x = ranch_cursor_start_x + dx, y = ranch_cursor_start_y + dy;
      // The inverse of a two-bit colour is 3 minus the colour. The cursor is combined with the
      // picture by exclusive or, so the start rectangle becomes 1 ^ 2 = 3 everywhere and blank
      // ground shows the cursor's own colours. Drawing twice cancels out, which is why the stops
      // at x 86 and 90 leave no trace.
      const int cursor = 3 - start_rectangle_colour(x, y);
      ASSERT_EQ(console.point(x, y), start_rectangle_colour(x, y) ^ cursor) << x << "," << y;
      ASSERT_EQ(console.point(94 + dx, y), cursor) << 94 + dx << "," << y;
    }
}

struct MoveCase {
  std::string keys;
  int x, y;
};

TEST_F(RanchMapTest, MovesStepAndWrapAtTheEdgesWithArrowsAndLetterKeysOfEitherCase) {
  // Columns run from 2 to 202 and rows from 1 to 187, and each edge has a case that just reaches
  // it and others that go one step past. From x 82, 20 steps left end at 82 - 80 = 2 and the 21st
  // wraps; from y 117, 35 steps down end at 187 and the 36th wraps to 1.
  const std::vector<MoveCase> cases = {
      {repeat("{Left}", 20), 2, 117},
      {repeat("{Left}", 21), 202, 117},  // left from x 2
      {repeat("k", 21), 202, 117},
      {repeat("{Right}", 30), 202, 117},
      {repeat("M", 31), 2, 117},  // right from x 202
      {repeat("m", 31), 2, 117},
      {repeat("{Up}", 58), 82, 1},
      {repeat("{Up}", 59), 82, 187},  // up from y 1
      {repeat("h", 59), 82, 187},
      {repeat("{Down}", 35), 82, 187},
      {repeat("P", 36), 82, 1},  // down from y 187
      {repeat("p", 36), 82, 1},
      {"{Right}{Right}{Down}xq7{F1}", 90, 119},  // other keys do nothing
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.keys.substr(0, 8) + " ... x" + std::to_string(c.keys.size()));
    EXPECT_EQ(run(c.keys + "{Esc}"), RanchMapEnd::maps_menu);
    // Reads the console after the map has ended, so it relies on the last screen still being in
    // video memory.
    find_cursor();
    EXPECT_EQ(cursor_x, c.x);
    EXPECT_EQ(cursor_y, c.y);
  }
}

TEST_F(RanchMapTest, EachMovePausesTwentyFiveStepsPerSpeed) {
  run("{Right}{Down}{Esc}");
  ASSERT_EQ(host.snapshots.size(), 3u);
  // At speed 2 this is 50 delay steps, the same for a move across and a move down.
  const TimeUs pause = 25 * speed * Console::delay_step_us;
  EXPECT_EQ(host.snapshots[1].at_us - host.snapshots[0].at_us, pause);
  EXPECT_EQ(host.snapshots[2].at_us - host.snapshots[1].at_us, pause);
}

// A target given in steps: 17 rights and 32 downs lead to (82 + 68, 117 + 64), which is (150,
// 181).
struct DescribeCase {
  int rights, downs;  // steps from (82, 117); negative downs go up
  int region;
};

TEST_F(RanchMapTest, EnterDescribesTheRegionUnderTheCursorInThePanel) {
  const std::vector<DescribeCase> cases = {
      {0, 0, 7},    // (82, 117)
      {4, -28, 1},  // (98, 61)
      {17, 32, 6},  // (150, 181)
      {20, -8, 2},  // (162, 101)
      {17, 2, 3},   // (150, 121)
      {0, 14, 4},   // (82, 145)
      {7, -54, 5},  // (110, 9)
  };
  for (const DescribeCase& c : cases) {
    SCOPED_TRACE("region " + std::to_string(c.region));
    host.snapshots.clear();
    const std::string vertical =
        c.downs >= 0 ? repeat("{Down}", c.downs) : repeat("{Up}", -c.downs);
    run(repeat("{Right}", c.rights) + vertical + "{Enter}{Esc}");
    // The screen on which Esc is pressed, when Enter has already filled the panel.
    const Snapshot& shown = last();
    // The description cut at 13 columns, line k at row k + 2.
    std::string text = description_of(c.region), rest;
    for (int row = 3; !text.empty(); ++row) {
      // Cuts text in place and leaves the remainder in rest, which ends up empty and stops the
      // loop. As panel_text returns 14 characters, the comparison also needs the cut line to be
      // padded to 13.
      split_line(text, rest, 13);
      EXPECT_EQ(panel_text(shown, row), text + " ") << "row " << row;
      text = rest;
    }
  }
}

TEST_F(RanchMapTest, DescribingClearsThePanelAndAMissingDescriptionLeavesItEmpty) {
  // Only regions 1 to 3 get a text, so region 7 has none.
  write_descriptions({"One", "Two", "Three"});
  // Region 1 fills the panel; the fields (region 7, not in the file) then leave it blank.
  run(repeat("{Right}", 4) + repeat("{Up}", 28) + "{Enter}" + repeat("{Down}", 28) +
      "{Enter}{Esc}");
  // The 63 keys give 63 snapshots, so this is number 33, the screen after 4 + 28 + 1 keys, when
  // the first Enter has acted.
  const Snapshot& before = host.snapshots[host.snapshots.size() - 30];
  EXPECT_EQ(panel_text(before, 3), "One           ");
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(panel_text(last(), row), std::string(14, ' '));
  // Blank characters alone might hide stray lit pixels, so the whole panel is checked by pixel as
  // well.
  for (int y = ranch_panel_top; y <= ranch_panel_bottom; ++y)
    for (int x = ranch_panel_left; x <= ranch_panel_right; ++x)
      ASSERT_EQ(console.point(x, y), 0) << x << "," << y;
}

struct SearchCase {
  int rights, downs;
  bool found;
};

TEST_F(RanchMapTest, SearchFindsTheTreasureWithinSixteenPixelsOfTheSpot) {
  // The second and third cases bracket the limit: x 162 is near enough, and 166, one step further,
  // is not.
  const std::vector<SearchCase> cases = {
      {17, 2, true},   // (150, 121)
      {20, 1, true},   // (162, 119)
      {21, 1, false},  // (166, 119)
      {0, 0, false},   // (82, 117)
      // (198, 117): the search first moves the cursor 160 pixels left, to x 38.
      {29, 0, false},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rights) + " right, " + std::to_string(c.downs) + " down");
    host.snapshots.clear();
    tones.frequencies.clear();
    const std::string keys = repeat("{Right}", c.rights) + repeat("{Down}", c.downs) + "S";
    // The same Esc serves both outcomes. After a find it dismisses the treasure picture and the
    // map ends with main_menu; otherwise it leaves the map for maps_menu.
    const RanchMapEnd end = run(keys + "{Esc}");
    // The five tones sound whether or not the treasure is found.
    EXPECT_EQ(tones.count(40), 5);
    const Snapshot& after = last();
    if (c.found) {
      EXPECT_EQ(end, RanchMapEnd::main_menu);
      EXPECT_EQ(after.mode, ScreenMode::graphics320);
      EXPECT_EQ(after.video, treasure);
      continue;
    }
    EXPECT_EQ(end, RanchMapEnd::maps_menu);
    // Positions in the dumped row count from 0, so 28 is column 29.
    EXPECT_EQ(dump_row(after.text, 5).substr(28, 9), "Searching");
    EXPECT_EQ(dump_row(after.text, 6).substr(31, 3), "for");
    EXPECT_EQ(dump_row(after.text, 7).substr(28, 8), "Treasure");
    EXPECT_EQ(dump_row(after.text, 9).substr(29, 9), "* * * * *");
    const char* sorry[] = {"Sorry, I", "can't find", "anything", "valuable", "here today."};
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(dump_row(after.text, 11 + k).substr(27, std::string(sorry[k]).size()), sorry[k]);
  }
}

TEST_F(RanchMapTest, SearchPausesFiftyStepsPerSpeedAfterEachTone) {
  run("S{Esc}");
  ASSERT_EQ(host.snapshots.size(), 2u);
  // 2 / 18.2 seconds is cut to 109890 microseconds, so the five tones last 549450.
  const TimeUs tone_us = 5 * static_cast<TimeUs>(2 / 18.2 * 1e6);
  const TimeUs pauses_us = 5 * 50 * speed * Console::delay_step_us;
  const TimeUs took = host.snapshots[1].at_us - host.snapshots[0].at_us;
  // The pauses alone are the lower limit. The upper one also allows for the full length of the
  // tones, with a millisecond to spare.
  EXPECT_GE(took, pauses_us);
  EXPECT_LE(took, pauses_us + tone_us + 1000);
}

// The first search finds nothing, so the map goes on taking keys from where the search left the
// cursor. 82 + 29 * 4 is 198, 160 less is 38, and 38 + 28 * 4 is 150; the step down then gives y
// 119.
TEST_F(RanchMapTest, FromTheRightHandStripTheCursorMovesLeftBeforeASearch) {
  // After the search at x 198 the cursor stands at 38: 28 steps right then reach 150, where the
  // treasure is found; from 198 they would have wrapped to 110.
  EXPECT_EQ(run(repeat("{Right}", 29) + "s" + repeat("{Right}", 28) + "{Down}s{Esc}"),
            RanchMapEnd::main_menu);
  EXPECT_EQ(last().video, treasure);
}

TEST_F(RanchMapTest, TheTreasurePictureIsTheProgramsOwnFileNotTheDataDirectorys) {
  // With the picture gone and another file of that name under DATA, a lookup in the data directory
  // would find a file instead of ending in error 53.
  std::filesystem::remove(home / "treasure.PIC");
  testing::write_file(home / "DATA" / "treasure.PIC", "not used");
  host.append_script(parse_key_script(repeat("{Right}", 17) + "{Down}S{Esc}"));
  EXPECT_EQ(testing::error_code_of([&] { ranch_map(session); }), 53)
      << "the treasure picture was found in the data directory";
}

TEST_F(RanchMapTest, MoreDescriptionsThanTheMapHoldsAreARunTimeError) {
  // Only two texts are present, so it is the announced count that goes over the limit.
  write_descriptions({"One", "Two"}, ranch_description_capacity + 1);
  EXPECT_EQ(testing::error_code_of([&] { ranch_map(session); }), 9);
  // A file with exactly as many descriptions as the capacity must still load.
  write_descriptions(std::vector<std::string>(ranch_description_capacity, "Full"));
  EXPECT_EQ(run("{Enter}{Esc}"), RanchMapEnd::maps_menu);
}

TEST_F(RanchMapTest, ADescriptionLongerThanTheLineListIsARunTimeError) {
  std::vector<std::string> texts(7, "Short");
  // Index 6 is region 7, which lies under the cursor at the start, so Enter needs no moves before
  // it. Two words take 9 columns and a third would need 14, more than the 13 available, so 42
  // words make one line more than 20.
  texts[6] = repeat("word ", 2 * 20 + 2);  // two words a line: 21 lines
  write_descriptions(texts);
  host.append_script(parse_key_script("{Enter}"));
  EXPECT_EQ(testing::error_code_of([&] { ranch_map(session); }), 9);
}

}  // namespace
}  // namespace tw
