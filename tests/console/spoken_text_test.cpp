// Texts for reading aloud: parts joined with a reader's pauses, key names spoken, and the words of
// a graphics screen.
#include "console/spoken_text.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"

namespace tw {
namespace {

// Parts are separate items, so a full stop goes between them unless the first already ends in a
// stop, colon or question mark, even inside a closing quote. Runs of blanks shrink to one and
// empty parts vanish without a pause.
TEST(SpokenText, JoinsPartsWithAPauseWhereOneDoesNotEndAClause) {
  struct Case {
    std::vector<std::string> parts;
    std::string line;
  };
  const Case cases[] = {
      {{"NOTES MENU", "PLOT SUMMARIES"}, "NOTES MENU. PLOT SUMMARIES"},
      {{"It ends here.", "Then this"}, "It ends here. Then this"},
      {{"Asked:", "Why?", "Said \"so.\"", "Next"}, "Asked: Why? Said \"so.\" Next"},
      {{"Ferrit's wife", "a puppy"}, "Ferrit's wife. a puppy"},
      {{"  runs   of\tblanks  ", "", "   ", "kept apart"}, "runs of blanks. kept apart"},
      {{"THE DREAM", "Tobrik asks again"}, "THE DREAM. Tobrik asks again"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(join_spoken(c.parts), c.line) << c.line;
}

TEST(SpokenText, RowsOfAScreenRunOnWhereASentenceIsWrapped) {
  struct Case {
    std::vector<std::string> rows;
    std::string line;
  };
  // A lower-case start continues the row above. A digit alone does not decide it: "7 menu
  // options." runs on after "the", while "5" stays apart from SCORE.
  const Case cases[] = {
      {{"a sentence that runs", "on into the next row"},
       "a sentence that runs on into the next row"},
      {{"move the bar to any one of the", "7 menu options."},
       "move the bar to any one of the 7 menu options."},
      {{"MAIN MENU", "INTRODUCTION", "Press H for Help"},
       "MAIN MENU. INTRODUCTION. Press H for Help"},
      {{"SCORE", "5"}, "SCORE. 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(join_rows(c.rows), c.line) << c.line;
}

TEST(SpokenText, BoxLinesShadesAndBlocksAreDrawingNotWriting) {
  // The whole range 0xB0 to 0xDF, both ends included.
  for (unsigned ch = 176; ch <= 223; ++ch) EXPECT_TRUE(is_drawing_character(ch)) << ch;
  // The loop variable is unsigned because '\x82' is negative where char is signed.
  for (unsigned char ch : {'A', 'z', '0', '.', '-', '_', '?', '\x82' /* e acute */, '\xE1'})
    EXPECT_FALSE(is_drawing_character(ch)) << int{ch};
}

TEST(SpokenText, KeyNamesAreSpokenAndTheMarksAroundWordsLeftOut) {
  struct Case {
    const char* written;
    const char* said;
  };
  // Key names count only as whole words, so Controls and Escort stay, and a lone < or > between
  // words is kept.
  const Case cases[] = {
      {"press <Enter> to go on", "press Enter to go on"},
      {"<< SCORE >> 4", "SCORE 4"},
      {"<< SCORE >>. Questions", "SCORE. Questions"},
      {"Ctrl-S saves, CTRL+P prints", "Control S saves, Control P prints"},
      {"^S to stop", "Control S to stop"},
      {"PgDn Next  PgUp Back  Esc Exit", "Page Down Next Page Up Back Escape Exit"},
      {"Controls of the ranch: an Escort", "Controls of the ranch: an Escort"},
      {"a < b and c > d", "a < b and c > d"},
  };
  for (const Case& c : cases) EXPECT_EQ(spoken_keys(c.written), c.said) << c.written;
}

TEST(SpokenText, AGraphicsScreensWordWrittenDownItIsReadAsAWord) {
  HeadlessHost host{{}};
  Console console(host, FileSystem("."));
  console.set_mode(ScreenMode::graphics320);
  const char* road = "ROAD";
  // One letter each in rows 2 to 5 of column 30.
  for (int k = 0; k < 4; ++k) console.put_text_at(2 + k, 30, std::string(1, road[k]));
  console.put_text_at(2, 5, "BARN");
  console.put_text_at(8, 5, "I");  // a letter alone is no word down the screen
  console.put_text_at(9, 5, "A");
  const std::vector<std::string> rows = visible_text_rows(console);
  // Index 1 is screen row 2. The word is read where its first letter stands, and its other letters
  // leave their rows empty.
  EXPECT_EQ(rows[1], "BARN ROAD");
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[7], "I");
  EXPECT_EQ(rows[8], "A");
}

}  // namespace
}  // namespace tw
