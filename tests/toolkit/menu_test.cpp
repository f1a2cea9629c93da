/*
 * Runs the menu on scripted keys against a headless host, then reads the outcome from the
 * console's video memory cell by cell. A test fills the session's labels and item count, hands
 * over a key script, and checks the item returned, the beeps, and the characters and colours left
 * on page 0 (the menu) and page 1 (its help). Item n has its label on row 2n + 3 from column 27,
 * and the row numbers below follow from that. The last tests call the key wait, the box, the line
 * splitter and the number text directly.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "support/error_helpers.h"
#include "support/sound_recorders.h"
#include "toolkit/frames.h"
#include "toolkit/menu.h"
#include "toolkit/number_text.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw {
namespace {

using testing::BeepCounter;

struct MenuTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  Session session{console};
  BeepCounter sound;

  MenuTest() { host.set_sound_sink(&sound); }

  // All nine labels are rewritten, those past count to "", so nothing stays from an earlier fill
  // in the same test. Label n is n + 5 characters long ("ITEM *" is 6), so a bar or text on the
  // wrong row also shows by its width.
  void fill_menu(int count, const std::string& title = "MAIN MENU") {
    session.menu.title() = title;
    for (int item = 1; item <= 9; ++item)
      session.menu.label(item) = item <= count ? "ITEM " + std::string(item, '*') : "";
    session.menu.item_count = count;
  }
  // Runs the menu on `keys`; a script that runs out ends the call with SessionEnded (-1).
  int run(const std::string& keys) {
    // Keys are added behind those already scripted, so a script that the menu leaves half read
    // would leak into the next run of the same test.
    host.append_script(parse_key_script(keys));
    try {
      return run_menu(session);
    } catch (const SessionEnded&) {
      return -1;
    }
  }
  // A cell is two bytes, the character and then its attribute; attr reads the second one.
  std::uint8_t ch(int page, int row, int column) {
    return console.video_memory()[text_cell_offset(page, row, column)];
  }
  std::uint8_t attr(int page, int row, int column) {
    return console.video_memory()[text_cell_offset(page, row, column) + 1];
  }
  std::string text(int page, int row, int column, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
      out.push_back(static_cast<char>(ch(page, row, column + static_cast<int>(i))));
    return out;
  }
  // The row whose label is shown highlighted (0 on 7), or 0 when none is.
  int highlighted_row() {
    int found = 0;
    // Rows 5 to 21 are the places of items 1 to 9. A second highlighted row turns the result into
    // -1, so a bar left behind by a move fails the comparison too.
    for (int row = 5; row <= 21; row += 2)
      if (attr(0, row, 27) == 0x70) found = found == 0 ? row : -1;
    return found;
  }
};

TEST_F(MenuTest, DrawsTheMenuScreenInTheMenuColour) {
  session.config.menu_colour = 3;
  fill_menu(7);
  ASSERT_EQ(run("{Enter}"), 1);

  EXPECT_EQ(console.mode(), ScreenMode::text80);
  EXPECT_EQ(console.active_page(), 0);
  EXPECT_EQ(console.visual_page(), 0);
  EXPECT_FALSE(console.display().cursor.visible);

  struct Cell {
    int row, column;
    std::uint8_t character;
  };
  // Double lines run round the screen, and single lines close off the title at row 3 and the key
  // hint at row 22. Corners, junctions and line ends are sampled, where an off-by-one would show.
  const Cell frame[] = {
      {1, 1, 201},   {1, 80, 187},  {24, 1, 200},  {24, 80, 188}, {1, 2, 205},
      {1, 79, 205},  {24, 40, 205}, {3, 1, 199},   {3, 80, 182},  {22, 1, 199},
      {22, 80, 182}, {3, 2, 196},   {22, 79, 196}, {2, 1, 186},   {2, 80, 186},
      {4, 1, 186},   {21, 80, 186}, {23, 1, 186},  {23, 80, 186},
  };
  for (const auto& cell : frame) {
    EXPECT_EQ(ch(0, cell.row, cell.column), cell.character) << cell.row << "," << cell.column;
    EXPECT_EQ(attr(0, cell.row, cell.column), 0x03) << cell.row << "," << cell.column;
  }
  EXPECT_EQ(ch(0, 4, 2), ' ');  // the frame's inside is blank

  // Title bar: 9 characters start at column 35, the bar at column 30 and 19 wide, 0 on 3.
  EXPECT_EQ(text(0, 2, 30, 19), "     MAIN MENU     ");
  EXPECT_EQ(attr(0, 2, 30), 0x30);
  EXPECT_EQ(attr(0, 2, 48), 0x30);
  EXPECT_EQ(attr(0, 2, 49), 0x03);
  EXPECT_EQ(attr(0, 2, 29), 0x03);

  EXPECT_EQ(text(0, 25, 32, 16), "Press H for Help");
  EXPECT_EQ(attr(0, 25, 32), 0x06);
  EXPECT_EQ(text(0, 23, 18, 46), "     USE ARROW KEYS AND <ENTER> TO SELECT     ");
  EXPECT_EQ(attr(0, 23, 18), 0x06);

  for (int item = 1; item <= 7; ++item) {
    const int row = 2 * item + 3;
    // The length item + 5 is that of the label itself; item 3 reads "ITEM ***", 8 characters on
    // row 9.
    EXPECT_EQ(text(0, row, 27, item + 5), session.menu.label(item)) << item;
    EXPECT_EQ(attr(0, row, 27), item == 1 ? 0x70 : 0x07) << item;
    EXPECT_EQ(ch(0, row, 26), ' ');
  }
  // The bar is as wide as its label.
  EXPECT_EQ(attr(0, 5, 27 + 5), 0x70);
  // Label 1 covers columns 27 to 32, so column 33 is back in the menu colour 3 on 0.
  EXPECT_EQ(attr(0, 5, 27 + 6), 0x03);
  EXPECT_EQ(ch(0, 19, 27), ' ');  // no eighth item

  // Enter first: no redraw, so the help box's colours are still in force.
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 4);
}

// The help box is 14 on 4, attribute 4 * 16 + 14 = 0x4E. It covers rows 2 to 11 and columns 14 to
// 68 of a copy of the menu.
TEST_F(MenuTest, PreparesTheHelpPageOnPage1) {
  session.config.menu_colour = 3;
  fill_menu(7);
  ASSERT_EQ(run("{Down}{Enter}"), 2);
  struct Line {
    int row, column;
    std::string text;
  };
  const Line lines[] = {
      {2, 35, "MENU HELP"},
      {11, 30, " Any Key to continue.  "},
      {3, 16, "You are at the MAIN MENU"},
      {4, 16, "Select the option you want by using the arrow keys"},
      {5, 16, "to move the high-lighted bar to any one of the"},
      {6, 16, " 7  menu options."},
      {8, 16, "When you have high-lighted your choice, press"},
      {9, 16, "<Enter> to go to that option."},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(text(1, line.row, line.column, line.text.size()), line.text) << line.text;
    EXPECT_EQ(attr(1, line.row, line.column), 0x4E) << line.text;
  }
  EXPECT_EQ(ch(1, 2, 14), 201);
  EXPECT_EQ(ch(1, 11, 68), 188);
  EXPECT_EQ(ch(1, 7, 40), ' ');
  EXPECT_EQ(attr(1, 7, 40), 0x4E);
  // Outside the box the menu as first drawn: item 1 highlighted, whatever moved later.
  EXPECT_EQ(ch(1, 13, 27), 'I');
  // Row 13 is item 5, the first label below the box. On page 0 the bar has moved to item 2, row 7.
  EXPECT_EQ(attr(1, 13, 27), 0x07);
  EXPECT_EQ(ch(1, 1, 1), 201);
  EXPECT_EQ(attr(0, 7, 27), 0x70);
}

struct KeyCase {
  int items;
  std::string keys;
  int chosen;
  int beeps;
};

// The cases share one session, yet each run starts with the bar on item 1: "{Left}{Enter}" gives 2
// although the run before also ended on 2. Letters act as the arrows whose extended code they
// equal, K as Left, P as Down and M as Right, in either case. H is the exception and opens the
// help.
TEST_F(MenuTest, KeyTable) {
  const KeyCase cases[] = {
      {7, "{Enter}", 1, 0},
      {7, "{Down}{Enter}", 2, 0},
      {7, "{Left}{Enter}", 2, 0},
      {7, "p{Enter}", 2, 0},
      {7, "P{Enter}", 2, 0},
      {7, "k{Down}{Enter}", 3, 0},
      {7, "K{Enter}", 2, 0},
      {7, "{Up}{Enter}", 7, 0},  // wraps from the first item to the last
      {7, "{Right}{Enter}", 7, 0},
      {7, "m{Enter}", 7, 0},
      {7, "M{Up}{Enter}", 6, 0},
      {9, "{Up}{Enter}", 9, 0},
      {9, "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", 9, 0},
      {9, "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", 1, 0},  // and back
      {3, "{Up}{Up}{Up}{Up}{Enter}", 3, 0},
      {7, "{Esc}{Enter}", 1, 1},
      {7, "{Down}{Esc}5x{F1}{PgDn}{Enter}", 2, 5},
      {7, "h{Down}{Enter}", 1, 0},       // the key after h only closes the help
      {7, "H{Esc}{Down}{Enter}", 2, 0},  // so does Esc, without a beep
  };
  for (const auto& c : cases) {
    fill_menu(c.items);
    // The counter runs on through the whole test, so it is cleared for each case. In the longest
    // beep case Esc, 5, x, F1 and PgDn give one each, 5 in all, and the bar stays on item 2.
    sound.beeps = 0;
    EXPECT_EQ(run(c.keys), c.chosen) << c.keys;
    EXPECT_EQ(session.menu.chosen_item, c.chosen) << c.keys;
    EXPECT_EQ(sound.beeps, c.beeps) << c.keys;
    EXPECT_EQ(highlighted_row(), 2 * c.chosen + 3) << c.keys;
  }
}

TEST_F(MenuTest, RedrawLeavesTheItemColoursInForce) {
  fill_menu(7);
  // Esc is not a menu key: it beeps and the item rows are written again, which replaces the help
  // box's 14 on 4 by 7 on 0.
  ASSERT_EQ(run("{Esc}{Enter}"), 1);
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
  EXPECT_EQ(attr(0, 7, 27), 0x07);  // the previous row (7 at the start) rewritten unhighlighted
}

TEST_F(MenuTest, LetterHShowsTheHelpPageWhileUpArrowMoves) {
  fill_menu(7);
  // The script ends inside the help, so the screen is seen as it stood while waiting. Page 1 is
  // shown, but writing still goes to page 0.
  EXPECT_EQ(run("h"), -1);  // waiting for the key that closes the help
  EXPECT_EQ(console.visual_page(), 1);
  EXPECT_EQ(console.active_page(), 0);

  fill_menu(7);
  EXPECT_EQ(run("{Up}"), -1);
  EXPECT_EQ(console.visual_page(), 0);
  EXPECT_EQ(highlighted_row(), 17);
}

TEST_F(MenuTest, LabelsKeepTheirValuesAfterTheCall) {
  fill_menu(4);
  ASSERT_EQ(run("{Down}{Down}{Enter}"), 3);
  EXPECT_EQ(session.menu.label(session.menu.chosen_item), "ITEM ***");
}

TEST_F(MenuTest, AnItemCountOutsideOneToNineIsAnError) {
  for (int count : {0, 10, -1}) {
    fill_menu(9);
    // The labels are all valid, leaving the count as the single thing wrong. No keys are scripted,
    // so the error has to come before the menu waits for one.
    session.menu.item_count = count;
    EXPECT_EQ(testing::error_code_of([&] { run_menu(session); }),
              error_code::subscript_out_of_range)
        << count;
  }
}

// Up arrow arrives as an extended key with the code of 'H', so the flag is what tells it from the
// letter. Enter after PgDn shows that the flag is cleared again by a plain key.
TEST_F(MenuTest, WaitKeyKeepsTheLastCharacterAndTheExtendedFlag) {
  struct Case {
    std::string keys;
    char key;
    bool extended;
  };
  const Case cases[] = {{"a", 'a', false},
                        {"{Up}", 'H', true},
                        {"{PgDn}", 'Q', true},
                        {"{Enter}", '\r', false},
                        {"H", 'H', false}};
  for (const auto& c : cases) {
    host.append_script(parse_key_script(c.keys));
    EXPECT_EQ(wait_key(session), c.key) << c.keys;
    EXPECT_EQ(session.key.key, c.key) << c.keys;
    EXPECT_EQ(session.key.extended, c.extended) << c.keys;
  }
}

TEST_F(MenuTest, DrawBoxBlanksItsInsideInTheCurrentColours) {
  console.locate(6, 20);
  console.put_text("xxxxxxxxxx");
  console.set_colour(14, 4);
  // The cursor is switched on first, so that finding it off afterwards is the work of draw_box.
  console.locate(1, 1, true);
  draw_box(session, 5, 14, 12, 67);
  EXPECT_FALSE(console.display().cursor.visible);
  EXPECT_EQ(text(0, 5, 14, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(ch(0, 5, 67), 0xBB);
  EXPECT_EQ(ch(0, 12, 14), 0xC8);
  EXPECT_EQ(ch(0, 12, 66), 0xCD);
  EXPECT_EQ(ch(0, 12, 67), 0xBC);
  EXPECT_EQ(ch(0, 6, 14), 0xBA);
  EXPECT_EQ(ch(0, 11, 67), 0xBA);
  EXPECT_EQ(ch(0, 6, 20), ' ');
  EXPECT_EQ(attr(0, 6, 20), 0x4E);
  EXPECT_EQ(ch(0, 6, 68), ' ');  // nothing outside the box
  EXPECT_EQ(attr(0, 6, 68), 0x07);
}

TEST(SplitLineWidth, AWidthWithNoRoomIsAnError) {
  for (int width : {0, -4}) {
    std::string text = "some words", rest;
    EXPECT_THROW(split_line(text, rest, width), RuntimeError) << width;
  }
}

// A number that is not negative has a blank where the minus would stand. This is why the help line
// reads " 7  menu options." with two blanks after the 7.
TEST(NumberText, CarriesASignPlaceAndATrailingBlank) {
  const std::pair<long, std::string> cases[] = {{53, " 53 "}, {0, " 0 "}, {-3, "-3 "}, {7, " 7 "}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(number_text(value), expected) << value;
}

}  // namespace
}  // namespace tw
