/*
 * Checks the window, shadow, fill, field-editing, block-copy and picture-reveal routines by what
 * they leave in text video memory. A fixture joins a console and session to a headless host.
 * Animated drawing is checked through a callback that the host runs at a pause, before the next
 * step is drawn. Field-editing tests queue their keys first, then make the call that consumes them
 * and look at the string, cursor and screen. Expected characters are code page 437 bytes and
 * expected colours are attribute bytes, so a cell is compared exactly.
 */
#include "toolkit/frames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/sound_recorders.h"

namespace tw {
namespace {

// A headless host that calls `on_pause` at every animation pause, so a test can look at each
// step of an animation.
class SteppingHost : public HeadlessHost {
 public:
  // May be empty. A callback that captures a test's local variables must be cleared, or not
  // triggered again, once those variables are gone, because the host outlives the test body.
  std::function<void()> on_pause;
  // The tests below count and inspect the pauses between steps, so this host answers that it paces
  // animations.
  bool paces_animations() const override { return true; }
  // A wait that a key may end is a wait for input, not an animation pause, so it does not reach
  // the callback. The callback runs before the base class waits, and so sees the screen just as
  // the step left it.
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    if (!wake_on_key && on_pause) on_pause();
    HeadlessHost::wait_until(console, deadline_us, wake_on_key);
  }
};

using testing::ToneRecorder;

// The order of the members matters: the console is built from the host and the directory, and the
// session from the console. They are destroyed in reverse, so the host is still there while the
// console goes.
struct FramesTest : ::testing::Test {
  std::filesystem::path dir = testing::fresh_test_directory();
  SteppingHost host;
  Console console{host, FileSystem(dir)};
  Session session{console};

  // Rows and columns count from 1. A cell is two neighbouring bytes, the character at the offset
  // and its attribute one further on, which is why attr adds 1.
  std::uint8_t ch(int row, int column, int page = 0) {
    return console.video_memory()[text_cell_offset(page, row, column)];
  }
  std::uint8_t attr(int row, int column, int page = 0) {
    return console.video_memory()[text_cell_offset(page, row, column) + 1];
  }
  // Writes straight into page 0, so the console's current colours and cursor stay as they were and
  // a test can prepare a background without disturbing what it checks later.
  void set_cell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    console.video_memory()[text_cell_offset(0, row, column)] = character;
    console.video_memory()[text_cell_offset(0, row, column) + 1] = attribute;
  }
  // The result holds raw code page 437 bytes, one per cell, so frame characters are compared as
  // escapes such as \xDA and a length is a number of columns.
  std::string row_text(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text.push_back(static_cast<char>(ch(row, c)));
    return text;
  }
  // Only queues the keys. It has to come before the call that reads them, since a routine still
  // waiting when the script is used up ends with SessionEnded.
  void type(const std::string& script) { host.append_script(parse_key_script(script)); }
};

// The defaulted comparison lets a whole vector of frames be checked with one EXPECT_EQ.
struct Bounds {
  int left, right, top, bottom;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Where the frame's top-left and bottom-right corners are on page 0.
Bounds frame_bounds(const Console& console) {
  // 0xDA is the top-left corner and 0xD9 the bottom-right one. A corner that is not found leaves
  // its two numbers at 0, and with several frames on the page the last corner in reading order
  // counts, so tests keep one frame on the screen.
  Bounds b{0, 0, 0, 0};
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const auto c = console.video_memory()[text_cell_offset(0, row, column)];
      if (c == 0xDA) b.left = column, b.top = row;
      if (c == 0xD9) b.right = column, b.bottom = row;
    }
  return b;
}

// The box reads top, left, bottom, right: rows 6-14 and columns 12-68, with its middle at row 10,
// column 40.
TEST_F(FramesTest, ExpandingWindowGrowsFromTheMiddleThenShowsTheWholeWindow) {
  std::vector<Bounds> frames;
  host.on_pause = [&] { frames.push_back(frame_bounds(console)); };
  draw_window(session,
              {.box = {6, 12, 14, 68}, .foreground = 15, .background = 1, .shadow_kind = -1});
  // The callback is dropped here so that only the pauses of draw_window are in the list.
  host.on_pause = nullptr;

  // Each step adds 3 columns to either side and 1 row above and below until the rows reach the
  // window's own. Step 1 is columns 37-43, rows 9-11; step 4 reaches rows 6-14, where max and min
  // hold them; step 9 is columns 13-67.
  std::vector<Bounds> expected;
  for (int k = 1; k <= 9; ++k)
    expected.push_back({40 - 3 * k, 40 + 3 * k, std::max(10 - k, 6), std::min(10 + k, 14)});
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(frames.back(), (Bounds{13, 67, 6, 14}));

  // The last step stops one column short on each side, so the full frame at columns 12 and 68 is
  // drawn after the final pause. Its width is 68 - 12 + 1 = 57 cells, 55 of them between the
  // corners.
  EXPECT_EQ(frame_bounds(console), (Bounds{12, 68, 6, 14}));
  EXPECT_EQ(row_text(6, 12, 57), "\xDA" + std::string(55, '\xC4') + "\xBF");
  for (int row = 7; row <= 13; ++row)
    EXPECT_EQ(row_text(row, 12, 57), "\xB3" + std::string(55, ' ') + "\xB3") << row;
  EXPECT_EQ(row_text(14, 12, 57), "\xC0" + std::string(55, '\xC4') + "\xD9");
  EXPECT_EQ(attr(10, 40), text_attribute(15, 1));
  EXPECT_EQ(console.foreground(), 15);
  EXPECT_EQ(console.background(), 1);
}

// The expansion has to be switched off by name: the test above leaves expansion_code out and gets
// nine steps.
TEST_F(FramesTest, WindowWithoutExpansionHasNoSteps) {
  int pauses = 0;
  host.on_pause = [&] { ++pauses; };
  draw_window(session, {.box = {3, 5, 8, 30},
                        .foreground = 2,
                        .background = 5,
                        .shadow_kind = -1,
                        .expansion_code = expand_none});
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(frame_bounds(console), (Bounds{5, 30, 3, 8}));
}

TEST_F(FramesTest, ExpansionOfAnOddWidthWindowStaysInsideIt) {
  // Columns 1-8: the middle is column 4, so the right side reaches 7 when the left reaches 1.
  int widest = 0;
  // Keeps the furthest right corner seen at any pause, so one step that goes too far is enough to
  // fail. The cells checked afterwards lie just right of the window, where a stray side would
  // remain.
  host.on_pause = [&] { widest = std::max(widest, frame_bounds(console).right); };
  draw_window(session, {.box = {2, 1, 12, 8}, .foreground = 7, .background = 0, .shadow_kind = -1});
  EXPECT_LE(widest, 8);
  EXPECT_EQ(ch(5, 9), ' ');
  EXPECT_EQ(ch(5, 10), ' ');
}

TEST_F(FramesTest, TitleIsWrittenInBracketsNextToTheCorner) {
  draw_window(session, {.box = {14, 22, 18, 58},
                        .foreground = 2,
                        .background = 5,
                        .shadow_kind = -1,
                        .title = "PRINTING NOTES"});
  // The 18 cells are the corner, the opening bracket, 14 letters, the closing bracket and the
  // first piece of the top line. The title takes the frame's colours, brackets included.
  EXPECT_EQ(row_text(14, 22, 18), "\xDA\xB4PRINTING NOTES\xC3\xC4");
  EXPECT_EQ(attr(14, 23), text_attribute(2, 5));
  EXPECT_EQ(attr(14, 30), text_attribute(2, 5));
}

struct ShadowCase {
  int kind;
  std::uint8_t under_attribute;  // what the cells under the shadow showed
  std::uint8_t expected_attribute;
  bool characters_stay;
};

// Kind 17 keeps the character, makes the background black and turns a bright colour into its dark
// partner: 15 becomes 7, 9 becomes 1, and a colour already dark, such as 4, stays. Blinking
// survives, so 30, which is 14 + 16, becomes 6 with bit 0x80. Kind 16 gives plain grey on black
// whatever was there. Kinds 0 and 12 put solid blocks of that colour over the characters.
TEST_F(FramesTest, ShadowKindsColourTheStripRightOfAndBelowTheWindow) {
  const std::vector<ShadowCase> cases = {
      {17, text_attribute(15, 1), text_attribute(7, 0), true},    // bright white on blue
      {17, text_attribute(30, 3), 6 | 0x80, true},                // blinking yellow
      {17, text_attribute(4, 2), text_attribute(4, 0), true},     // dark red on green
      {17, text_attribute(9, 7), text_attribute(1, 0), true},     // light blue: its dark partner
      {16, text_attribute(14, 4), text_attribute(7, 0), true},    // grey
      {16, text_attribute(31, 1), text_attribute(7, 0), true},    // grey drops the blink too
      {0, text_attribute(14, 4), text_attribute(0, 0), false},    // solid black
      {12, text_attribute(14, 4), text_attribute(12, 0), false},  // solid light red
      {18, text_attribute(14, 4), text_attribute(14, 4), true},   // no shadow
  };
  const int top = 6, left = 12, bottom = 14, right = 68;
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " over " + std::to_string(c.under_attribute));
    // Every cell gets a known character and attribute again for each case, so nothing of the
    // previous window or shadow can pass for a result of this one.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) set_cell(row, column, 'x', c.under_attribute);
    draw_window(session, {.box = {top, left, bottom, right},
                          .foreground = 1,
                          .background = 2,
                          .shadow_kind = c.kind,
                          .expansion_code = expand_none});

    // The shadow is the window's shape moved one row down and two columns right. Here that is
    // columns 69-70 on rows 7-15 and columns 14-68 on row 15; the second loop ends at the window's
    // right side because the corner cells are already in the list.
    std::vector<std::pair<int, int>> shadow;
    for (int row = top + 1; row <= bottom + 1; ++row)
      shadow.push_back({row, right + 1}), shadow.push_back({row, right + 2});
    for (int column = left + 2; column <= right; ++column) shadow.push_back({bottom + 1, column});
    for (auto [row, column] : shadow) {
      EXPECT_EQ(attr(row, column), c.expected_attribute) << row << "," << column;
      // 0xDB is the full block, which fills its cell with the foreground colour; a solid shadow
      // therefore carries its colour there, on a black background.
      EXPECT_EQ(ch(row, column), c.characters_stay ? 'x' : 0xDB) << row << "," << column;
    }
    // Just outside the shadow nothing changes.
    for (auto [row, column] : {std::pair{top, right + 1},
                               {top, right + 2},
                               {bottom + 1, left + 1},
                               {bottom + 2, right + 2},
                               {bottom, right + 3}}) {
      EXPECT_EQ(attr(row, column), c.under_attribute) << row << "," << column;
      EXPECT_EQ(ch(row, column), 'x') << row << "," << column;
    }
    // draw_window leaves its own colours current, not those of the shadow it painted, so text
    // written next matches the window.
    EXPECT_EQ(console.foreground(), 1);
    EXPECT_EQ(console.background(), 2);
  }
}

TEST_F(FramesTest, GreyAndDarkenedShadowsAtTheScreenEdgeStayOnTheScreen) {
  for (int kind : {16, 17}) {
    // Column 81 of row 21 would be column 1 of row 22 in screen memory.
    set_cell(22, 1, 'a', 0x1F);
    // With the window ending at column 79 and row 25, column 80 is the only part of the strip that
    // exists; the second column and the row below fall off the screen. Column 80 must still be
    // shaded.
    draw_window(session, {.box = {20, 60, 25, 79},
                          .foreground = 7,
                          .background = 1,
                          .shadow_kind = kind,
                          .expansion_code = expand_none});
    EXPECT_EQ(attr(22, 1), 0x1F);
    EXPECT_EQ(attr(21, 80), 7);
  }
}

// A colour of 16 or more is stored as colour minus 16 with the blink bit set: 30 is kept as 14
// blinking and has to be read back as 30, while 9 has no blink bit and comes back unchanged.
TEST_F(FramesTest, CellColourAddsSixteenForBlinking) {
  set_cell(3, 4, 'a', text_attribute(30, 2));
  set_cell(3, 5, 'a', text_attribute(9, 2));
  EXPECT_EQ(cell_colour(session, 3, 4), 30);
  EXPECT_EQ(cell_colour(session, 3, 5), 9);
}

// The gap is 30 - 10 = 20 columns wide, from column 11 to column 30. Ten characters leave 5 blanks
// on the left and start at 16, twenty fill the gap exactly, and twenty-one are not written at all,
// rather than cut.
TEST_F(FramesTest, CentreBetweenCentresInTheGapOrWritesNothing) {
  centre_between(session, "0123456789", 4, 10, 30);
  EXPECT_EQ(row_text(4, 16, 10), "0123456789");
  EXPECT_EQ(ch(4, 15), ' ');
  centre_between(session, std::string(21, 'z'), 5, 10, 30);
  EXPECT_EQ(row_text(5, 1, 80), std::string(80, ' '));
  centre_between(session, std::string(20, 'y'), 6, 10, 30);
  EXPECT_EQ(row_text(6, 11, 20), std::string(20, 'y'));
}

TEST_F(FramesTest, ClearBoxBlanksTheInteriorInTheBackground) {
  console.set_colour(14, 3);
  fill_screen(session, 0, "#");
  // The numbers are top, bottom, left, right and background, an order different from draw_box. The
  // border cells themselves are kept: only rows 6-9 and columns 21-39 are blanked, and the current
  // foreground is used with the new background.
  clear_box(session, 5, 10, 20, 40, 6);
  EXPECT_EQ(row_text(5, 20, 21), std::string(21, '#'));
  EXPECT_EQ(row_text(10, 20, 21), std::string(21, '#'));
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(row_text(row, 20, 21), "#" + std::string(19, ' ') + "#");
    EXPECT_EQ(attr(row, 21), text_attribute(14, 6));
  }
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 6);
  EXPECT_FALSE(console.display().cursor.visible);
}

TEST_F(FramesTest, FillPatternsCoverEveryCellAndLeaveTheCursorHiddenAtTheTop) {
  for (int pattern : {0, 10}) {
    SCOPED_TRACE(pattern);
    console.set_colour(7, 0);
    console.clear_screen();
    // The cursor starts visible in mid-screen and the colour changes after the clearing, so the
    // checks below can pass only if the fill itself moves and hides the cursor and colours each
    // cell.
    console.locate(12, 40, true);
    console.set_colour(7, 1);
    fill_screen(session, pattern, "\xB1");
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(ch(row, column), 0xB1) << row << "," << column;
        ASSERT_EQ(attr(row, column), text_attribute(7, 1)) << row << "," << column;
      }
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_FALSE(console.display().cursor.visible);
  }
}

TEST_F(FramesTest, FillPatternZeroGoesFromTheMiddleOut) {
  std::vector<int> filled_rows;  // rows filled at each step
  // Column 1 stands for its whole row. Every step after the first adds one row above and one
  // below, giving 1, 3, 5 and so on up to 25 at the thirteenth pause.
  host.on_pause = [&] {
    int count = 0;
    for (int row = 1; row <= 25; ++row) count += ch(row, 1) == '*';
    filled_rows.push_back(count);
  };
  fill_screen(session, 0, "*");
  // This is an ASSERT because the elements are read next; with fewer steps those reads would go
  // outside the vector.
  ASSERT_EQ(filled_rows.size(), 13u);
  EXPECT_EQ(filled_rows.front(), 1);  // row 13, written twice
  EXPECT_EQ(filled_rows[1], 3);
  EXPECT_EQ(filled_rows.back(), 25);
}

TEST_F(FramesTest, FillPatternTenSpiralsInward) {
  // Step by step: the first strip stage fills column 1 downwards; the last step fills row 14 of
  // the middle strip (columns 33-48).
  std::vector<std::string> steps;
  host.on_pause = [&] { steps.push_back(dump_text(console)); };
  fill_screen(session, 10, "*");
  // The terms are the steps of the successive strips, 125 in all. In the dumps a row takes 81
  // characters, 80 cells and a line end, so offset 81 is row 2, column 1, and 13 * 81 + 32 is row
  // 14, column 33.
  ASSERT_EQ(steps.size(), 25u + 21 + 19 + 17 + 13 + 11 + 9 + 6 + 4);
  EXPECT_EQ(steps[0].substr(0, 16), std::string(16, '*'));
  EXPECT_EQ(steps[0].substr(81, 1), " ");
  EXPECT_EQ(steps[steps.size() - 2].substr(13 * 81 + 32, 16), std::string(16, ' '));
  EXPECT_EQ(steps.back().substr(13 * 81 + 32, 16), std::string(16, '*'));
}

// An unknown pattern is no error. It still sends the cursor to the top and hides it, as a known
// one does.
TEST_F(FramesTest, UnknownFillPatternDrawsNothing) {
  console.locate(5, 5, true);
  fill_screen(session, 3, "*");
  EXPECT_EQ(row_text(13, 1, 80), std::string(80, ' '));
  EXPECT_EQ(console.cursor_row(), 1);
  EXPECT_FALSE(console.display().cursor.visible);
}

struct EditCase {
  std::string field;
  std::string keys;
  std::string expected;
  // Counts from 1 and may be one more than the field's length, when the cursor stands after the
  // last character.
  int expected_position;  // p after the last key
};

// The field never changes length: inserting pushes the last character out, deleting fills with
// blanks at the end, and typing past the end is dropped, so XYZ in two cells gives XY with
// position 3. Right stops on the last cell, but End goes one past the text, to 5 for ABCD; a
// single character is a case apart and leaves End at 1. Esc brings back the text from before the
// call, though not the position.
TEST_F(FramesTest, EditFieldKeyTable) {
  const std::vector<EditCase> cases = {
      {"  ", "1{Enter}", "1 ", 2},
      {"  ", "1{End}{Enter}", "1 ", 1},
      {"  ", "1{End}{Esc}", "  ", 1},
      {"ABC", "{Ins}X{Enter}", "XAB", 2},
      {"ABC", "X{Enter}", "XBC", 2},
      {"AB", "XYZ{Enter}", "XY", 3},
      {"ABC", "{Right}{Right}{Right}{Right}{Enter}", "ABC", 3},
      {"ABC", "{Left}{Enter}", "ABC", 1},
      {"ABC", "{Right}{Right}{Home}{Enter}", "ABC", 1},
      {"AB  ", "{End}{Enter}", "AB  ", 3},
      {"    ", "{End}{Enter}", "    ", 1},
      {"A   ", "{End}{Enter}", "A   ", 1},
      {"ABCD", "{End}{Enter}", "ABCD", 5},
      {"ABCD", "{Right}{Del}{Enter}", "ACD ", 2},
      {"ABCD", "{End}{Del}{Enter}", "ABCD", 5},
      {"ABCD", "{Right}{Right}{Bksp}{Enter}", "ACD ", 2},
      {"ABCD", "{Bksp}{Enter}", "ABCD", 1},
      {"ABCD", "{End}{Bksp}{Enter}", "ABC ", 4},
      {"ABC", "{Ins}{Ins}X{Enter}", "XBC", 2},
      {"hello world", "{End}{Ctrl+Left}{Enter}", "hello world", 7},
      {"hello world", "{End}{Ctrl+Left}{Ctrl+Left}{Enter}", "hello world", 1},
      {"hello world", "{End}{Left}{Left}{Ctrl+Left}{Enter}", "hello world", 7},
      {"  hi there", "{Right}{Right}{Right}{Ctrl+Left}{Enter}", "  hi there", 3},
      {"hello world", "{Ctrl+Right}{Enter}", "hello world", 7},
      {"hello world", "{Ctrl+Right}{Ctrl+Right}{Enter}", "hello world", 12},
      {"ab  cd", "{Right}{Ctrl+Right}{Enter}", "ab  cd", 5},
      {"ABC", "{Ctrl+Y}{Enter}", "   ", 1},
      {"ABC", "{Right}{Ctrl+Y}Q{Esc}", "ABC", 2},
      {"ab cd efgh", "{Ctrl+T}{Enter}", "cd efgh   ", 1},
      {"ab cd efgh", "{Right}{Right}{Right}{Right}{Ctrl+T}{Enter}", "ab cd efgh", 5},
      {"ab cd efgh", "{Right}{Ctrl+T}{Enter}", "acd efgh  ", 2},
      {"", "x{Enter}", "", 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE("'" + c.field + "' " + c.keys);
    std::string field = c.field;
    type(c.keys);
    // The arguments are column 20, then row 7, then the colours. Position p therefore shows as
    // cursor column 20 + p - 1.
    edit_field(session, field, 20, 7, 0, 7);
    EXPECT_EQ(field, c.expected);
    EXPECT_EQ(console.cursor_column(), 20 + c.expected_position - 1);
    // The screen has to agree with the string after Esc too, when the old text is put back.
    EXPECT_EQ(row_text(7, 20, static_cast<int>(field.size())), field);
    // Shows that editing did not end before its last key; a leftover key would also be typed into
    // the next case.
    EXPECT_TRUE(host.script_used_up());
  }
}

TEST_F(FramesTest, EditFieldShowsTheModeInTheCursorShapeAndColours) {
  std::string field = "abc";
  type("{Ins}{Enter}");
  edit_field(session, field, 5, 3, 14, 1);
  EXPECT_EQ(console.display().cursor.first_scan_line, 6);
  EXPECT_EQ(console.display().cursor.last_scan_line, 7);
  EXPECT_TRUE(console.display().cursor.visible);
  EXPECT_EQ(attr(3, 5), text_attribute(14, 1));
  type("{Enter}");
  edit_field(session, field, 5, 3, 14, 1);
  EXPECT_EQ(console.display().cursor.first_scan_line, 1);
  EXPECT_EQ(console.display().cursor.last_scan_line, 7);
}

TEST_F(FramesTest, EditFieldClicksOnKeysItDoesNotKnow) {
  ToneRecorder tones;
  host.set_sound_sink(&tones);
  std::string field = "ab";
  type("{F1}{Up}{Tab}{Enter}");
  edit_field(session, field, 5, 3, 7, 0);
  // The recorder is a local variable and goes before the host does, so it is detached here.
  host.set_sound_sink(nullptr);
  EXPECT_EQ(field, "ab");
  // Each unknown key: two short notes (N1) around a rest.
  EXPECT_EQ(tones.tones.size(), 6u);
}

// The forms over a TextBox or a WindowDescription name each number, so none can
// be given in the wrong place; each draws exactly what its long form draws.
TEST_F(FramesTest, BoxFormsDrawWhatTheLongFormsDraw) {
  struct Case {
    const char* what;
    std::function<void()> long_form;
    std::function<void()> box_form;
  };
  const TextBox box{.top = 4, .left = 10, .bottom = 9, .right = 30};
  // Each form edits a string of its own, since an edit changes its field and the second would
  // otherwise start from the first one's result.
  std::string field_a = "field", field_b = "field";
  const Case cases[] = {
      {"draw_window",
       [&] {
         draw_window(session,
                     {.box = {4, 10, 9, 30}, .foreground = 15, .background = 1, .title = "T"});
       },
       [&] {
         draw_window(session, {.box = box, .foreground = 15, .background = 1, .title = "T"});
       }},
      {"clear_box", [&] { clear_box(session, 4, 9, 10, 30, 2); },
       [&] { clear_box(session, box, 2); }},
      {"draw_box", [&] { draw_box(session, 4, 10, 9, 30); }, [&] { draw_box(session, box); }},
      {"edit_field",
       [&] {
         type("X{Enter}");
         edit_field(session, field_a, 12, 3, 14, 1);
       },
       [&] {
         type("X{Enter}");
         edit_field(session, field_b, {.row = 3, .column = 12}, 14, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both forms start from the same colours and screen. The text lies inside the box, so a
    // difference in what is cleared or kept shows up as well as a difference in the frame.
    console.set_colour(7, 0);
    console.clear_screen();
    console.put_text_at(6, 15, "under the box");
    c.long_form();
    // A copy is needed because the same video memory is cleared and drawn on again below.
    const VideoMemory by_long_form = console.video_memory();
    console.set_colour(7, 0);
    console.clear_screen();
    console.put_text_at(6, 15, "under the box");
    c.box_form();
    EXPECT_EQ(console.video_memory(), by_long_form);
  }
  EXPECT_EQ(field_b, field_a);

  EXPECT_EQ(block_size(box), block_size(10, 30, 4, 9));
  // One 16-bit element holds one byte of the screen, so block_size is also the number of elements:
  // 21 columns by 6 rows by 2 is 252.
  std::vector<std::int16_t> by_long_form(static_cast<std::size_t>(block_size(box)));
  std::vector<std::int16_t> by_box(by_long_form.size());
  save_block(session, 10, 30, 4, 9, by_long_form);
  save_block(session, box, by_box);
  EXPECT_EQ(by_box, by_long_form);
  // Without clearing first, the saved cells would still be on the screen and a restore that did
  // nothing would pass.
  console.clear_screen();
  restore_block(session, box, by_box);
  std::vector<std::int16_t> restored(by_box.size());
  save_block(session, box, restored);
  EXPECT_EQ(restored, by_box);
}

// Both ends of each range count: columns 10-12 and rows 5-6 are 3 by 2 cells, so 12 bytes.
TEST_F(FramesTest, BlockSizeCountsTwoBytesACell) {
  EXPECT_EQ(block_size(1, 80, 1, 25), 4000);
  EXPECT_EQ(block_size(10, 12, 5, 6), 12);
}

TEST_F(FramesTest, SaveAndRestoreBlockCopyTheRectangleRowByRow) {
  set_cell(5, 10, 'a', 0x11);
  set_cell(5, 11, 'b', 0x22);
  set_cell(6, 10, 'c', 0x33);
  set_cell(6, 11, 'd', 0xB4);
  std::vector<std::int16_t> buffer(static_cast<std::size_t>(block_size(10, 11, 5, 6)));
  save_block(session, 10, 11, 5, 6, buffer);
  // Cells go left to right, then down, each as character and attribute in separate elements. The
  // attribute 0xB4 has its top bit set and must arrive as 180, not as a negative number.
  EXPECT_EQ(buffer, (std::vector<std::int16_t>{'a', 0x11, 'b', 0x22, 'c', 0x33, 'd', 0xB4}));

  console.set_colour(7, 0);
  console.clear_screen();
  restore_block(session, 10, 11, 5, 6, buffer);
  EXPECT_EQ(ch(6, 11), 'd');
  EXPECT_EQ(attr(6, 11), 0xB4);
  EXPECT_EQ(ch(5, 10), 'a');
  EXPECT_EQ(ch(5, 12), ' ');
  EXPECT_EQ(ch(7, 10), ' ');
}

// The cell is written on page 0 and page 2 is then made active, so reading the active page would
// not find the z.
TEST_F(FramesTest, BlocksWorkOnPageZeroWhateverPageIsActive) {
  set_cell(1, 1, 'z', 0x1E);
  console.set_pages(2, 2);
  std::vector<std::int16_t> buffer(2);
  save_block(session, 1, 1, 1, 1, buffer);
  EXPECT_EQ(buffer[0], 'z');
}

TEST_F(FramesTest, BlockErrorsInsteadOfWritingOutOfBounds) {
  std::vector<std::int16_t> small(3);
  struct Bad {
    int left, right, top, bottom, code;
  };
  // Two cells need 4 elements and the buffer has 3, hence the subscript error in the first case.
  // The next two would not fit either, yet they report the illegal call: the coordinates are
  // judged before the buffer. The last would fit, but column 0 does not exist.
  for (const Bad& b : {Bad{10, 11, 5, 5, error_code::subscript_out_of_range},
                       Bad{79, 81, 1, 1, error_code::illegal_function_call},
                       Bad{1, 1, 25, 26, error_code::illegal_function_call},
                       Bad{0, 0, 1, 1, error_code::illegal_function_call}}) {
    EXPECT_EQ(testing::error_code_of(
                  [&] { save_block(session, b.left, b.right, b.top, b.bottom, small); }),
              b.code)
        << "save " << b.left << "-" << b.right;
    EXPECT_EQ(testing::error_code_of(
                  [&] { restore_block(session, b.left, b.right, b.top, b.bottom, small); }),
              b.code)
        << "restore " << b.left << "-" << b.right;
  }
}

TEST_F(FramesTest, VideoSegmentIsTheColourAdapter) { EXPECT_EQ(video_segment(), 0xB800); }

TEST_F(FramesTest, RevealWipesTheTopInFromTheLeftAndTheBottomFromTheRight) {
  // An image with every cell distinct enough to tell apart: row letter, column colour.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      set_cell(row, column, static_cast<std::uint8_t>('A' + row - 1),
               static_cast<std::uint8_t>(column));
  // The picture is saved under one spelling and opened below in lower case, so the name must be
  // found whatever its case.
  console.save_picture("Board.BAS", 0, text_cells_bytes);
  console.set_colour(7, 0);
  console.clear_screen();

  auto shows_image = [&](int row, int column) {
    return ch(row, column) == 'A' + row - 1 && attr(row, column) == column;
  };
  int step = 0;
  bool all_steps_right = true;
  // At pause number step, from 0, the top half shows columns 1 to step + 1 and the bottom half
  // columns 80 - step to 80: columns 1 and 80 at first, everything after 80 pauses. Rows 12 and 13
  // are tested because the halves meet there. One flag gathers the results instead of a message
  // for each of thousands of cells.
  host.on_pause = [&] {
    for (int row : {1, 12, 13, 25})
      for (int column = 1; column <= 80; ++column) {
        const bool revealed = row <= 12 ? column <= step + 1 : column >= 80 - step;
        if (shows_image(row, column) != revealed) all_steps_right = false;
      }
    ++step;
  };
  reveal_screen_image(session, "board.bas", 9);
  EXPECT_EQ(step, 80);
  EXPECT_TRUE(all_steps_right);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_TRUE(shows_image(row, column));
}

TEST_F(FramesTest, RevealWithAnotherEffectShowsNothingAndAMissingFileRaises) {
  console.save_picture("img.pic", 0, text_cells_bytes);
  // Written after the picture was saved, so the picture does not hold it and showing the picture
  // would wipe it out.
  set_cell(1, 1, 'q', 7);
  reveal_screen_image(session, "img.pic", 3);
  EXPECT_EQ(ch(1, 1), 'q');
  EXPECT_EQ(testing::error_code_of([&] { reveal_screen_image(session, "nothere.bas", 9); }),
            error_code::file_not_found);
}

}  // namespace
}  // namespace tw
