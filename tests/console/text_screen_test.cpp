/*
 * Drives a Console on a HeadlessHost and checks what lands in video memory, where the cursor ends
 * up and how keys are taken. The screen tests share a fixture and read cells back through
 * text_cell_offset, or whole rows through screen_row. The line input tests build a new host and
 * console for each case, with the keys scripted beforehand. Rows and columns count from 1
 * throughout, while pages count from 0.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "support/error_helpers.h"

namespace tw {
namespace {

// The host must stay declared before the console: members are built in order, and the console is
// given the host when it is built.
struct TextScreenTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  // This goes through the writable video_memory(), which counts as a change to the screen. Tests
  // of change_count() must therefore read through a const Console instead.
  std::uint8_t ch(int page, int row, int column) {
    return console.video_memory()[text_cell_offset(page, row, column)];
  }
  std::uint8_t attr(int page, int row, int column) {
    return console.video_memory()[text_cell_offset(page, row, column) + 1];
  }
};

TEST_F(TextScreenTest, PutTextWritesCharacterAndAttributeBytes) {
  console.set_colour(30, 4);  // blinking yellow on red
  console.locate(3, 79);
  console.put_text("ABC");
  EXPECT_EQ(ch(0, 3, 79), 'A');
  EXPECT_EQ(ch(0, 3, 80), 'B');
  EXPECT_EQ(ch(0, 4, 1), 'C');  // wrapped past column 80
  // Colour 30 is 16 + 14: the 16 becomes the blink bit 0x80 and 14 stays as the foreground.
  // Background 4 moves up four bits to 0x40.
  EXPECT_EQ(attr(0, 3, 79), 0x80 | 0x40 | 14);
  EXPECT_EQ(console.cursor_row(), 4);
  EXPECT_EQ(console.cursor_column(), 2);
}

TEST_F(TextScreenTest, FullRowThenLineEndLeavesNoEmptyRow) {
  console.locate(5, 1);
  // The 80 characters fill row 5 exactly, leaving the wrap still to come. The line end must use up
  // that wrap and not add to it, or the cursor would land on row 7.
  console.put_text(std::string(80, 'x'), true);
  EXPECT_EQ(console.cursor_row(), 6);
  EXPECT_EQ(console.cursor_column(), 1);
}

TEST_F(TextScreenTest, LineEndOnRow24ScrollsRows1To24Only) {
  console.locate(1, 1);
  console.put_text("top");
  // Row 25 is filled before the scroll so that the test can tell whether it stays in place.
  console.locate(25, 1);
  console.put_text("bottom");
  console.locate(24, 1);
  // The line end on row 24 moves "last" up to row 23, blanks row 24 and pushes "top" off the
  // screen. The cursor stays on row 24, ready for the next line.
  console.put_text("last", true);
  EXPECT_EQ(ch(0, 23, 1), 'l');
  EXPECT_EQ(ch(0, 24, 1), ' ');
  EXPECT_EQ(ch(0, 25, 1), 'b');
  EXPECT_NE(ch(0, 1, 1), 't');
  EXPECT_EQ(console.cursor_row(), 24);
}

// A row written to its last column leaves the wrap to the next character; a mode change or a
// clear in between puts the cursor at 1,1, and the next character must stay there.
TEST_F(TextScreenTest, FullRowThenModeChangeOrClearWritesAtTheTopLeft) {
  struct Case {
    ScreenMode mode;
    bool clear_only;
  };
  for (const Case c : {Case{ScreenMode::text80, false}, Case{ScreenMode::graphics320, false},
                       Case{ScreenMode::text80, true}}) {
    console.set_mode(c.mode);
    const int columns = c.mode == ScreenMode::text80 ? text_columns : graphics_text_columns;
    console.locate(24, 1);
    // Without a line end the wrap stays pending, which is the state that the clear or mode change
    // has to drop.
    console.put_text(std::string(static_cast<std::size_t>(columns), 'x'));
    if (c.clear_only)
      console.clear_screen();
    else
      console.set_mode(c.mode);
    console.put_text("Y");
    EXPECT_EQ(console.cursor_row(), 1) << static_cast<int>(c.mode) << c.clear_only;
    EXPECT_EQ(console.cursor_column(), 2) << static_cast<int>(c.mode) << c.clear_only;
    // The row is read through screen_row because the graphics case draws its text as pixels, so
    // there is no character byte to look at.
    EXPECT_EQ(screen_row(console, 1)[0], 'Y') << static_cast<int>(c.mode) << c.clear_only;
  }
}

TEST_F(TextScreenTest, PositionsOutsideTheScreenRaiseError5) {
  // Each pair is one step beyond one edge: rows 0 and 26, then columns 0 and 81.
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    EXPECT_EQ(
        testing::error_code_of([&, row = row, column = column] { console.locate(row, column); }),
        error_code::illegal_function_call)
        << row << "," << column;
  }
}

TEST_F(TextScreenTest, PagesAreWrittenApartAndCopied) {
  // Text goes to page 2 while page 0 stays on show, so "P2" must not appear in screen_row until
  // page 2 is displayed.
  console.set_pages(2, 0);
  console.locate(1, 1);
  console.put_text("P2");
  EXPECT_EQ(ch(2, 1, 1), 'P');
  EXPECT_EQ(ch(0, 1, 1), ' ');
  console.copy_page(2, 3);
  EXPECT_EQ(ch(3, 1, 2), '2');
  EXPECT_EQ(screen_row(console, 1).substr(0, 2), "  ");
}

// The window and terminal repaint only when the change count moves; a routine that writes cells
// directly must not be able to leave them showing the old screen.
TEST_F(TextScreenTest, WritableVideoMemoryMarksTheScreenChangedAndReadingDoesNot) {
  const std::uint64_t before = console.change_count();
  console.video_memory()[text_cell_offset(0, 1, 1)] = 'W';
  EXPECT_GT(console.change_count(), before);
  const std::uint64_t written = console.change_count();
  // The const reference picks the reading overload; the same call on console itself would raise
  // the count and defeat the last check.
  const Console& reader = console;
  EXPECT_EQ(reader.video_memory()[text_cell_offset(0, 1, 1)], 'W');
  EXPECT_EQ(console.change_count(), written);
}

TEST_F(TextScreenTest, WaitSecondsEndsOnAScriptedKeyAndLeavesItUnread) {
  host.append_script({{"x", 0}});
  const TimeUs before = host.now_us();
  console.wait_seconds(5);
  EXPECT_EQ(host.now_us(), before);
  EXPECT_EQ(console.poll_key(), "x");
  // poll_key has taken the only key, so this wait runs its full length: 5 seconds, or 5,000,000
  // microseconds on the host's clock.
  console.wait_seconds(5);
  EXPECT_EQ(host.now_us(), before + 5'000'000);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(ReadLine, EchoesEditsAndStopsShortOfTheLastColumn) {
  struct Case {
    int column;
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {20, "A:{Enter}", "A:"},
      {20, "AB{Bksp}C{Enter}", "AC"},
      {20, "{Bksp}{Enter}", ""},
      {75, "123456789{Enter}", "12345"},  // columns 75-79; column 80 stays free
  };
  for (const auto& c : cases) {
    HeadlessHost host(parse_key_script(c.keys));
    Console console{host, FileSystem(".")};
    console.locate(20, c.column);
    EXPECT_EQ(console.read_line(), c.line) << c.keys;
    // Columns count from 1 and the string from 0, hence the minus one. Only as many characters as
    // the result holds are compared, so the empty line checks nothing here.
    EXPECT_EQ(screen_row(console, 20).substr(static_cast<std::size_t>(c.column - 1), c.line.size()),
              c.line);
    // Enter ends the line on the screen too, moving from row 20 to row 21.
    EXPECT_EQ(console.cursor_row(), 21);
  }
}

}  // namespace
}  // namespace tw
