// Texts for reading aloud: parts joined with a reader's pauses.
#include "console/spoken_text.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Each row gives the parts and the one line they must become. The table settles where a pause
// goes: a part ending in a full stop, colon or question mark, or in a stop inside a closing quote,
// gets a space alone, and the others get ". ". Empty or blank parts vanish without leaving a
// second pause, and no parts at all give an empty line.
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

// Here a row boundary may fall inside a sentence, so the neighbours decide. "7 menu options." runs
// on after a row of small letters, but "5" after "SCORE" is a new part.
TEST(SpokenText, RowsOfAScreenRunOnWhereASentenceIsWrapped) {
  struct Case {
    std::vector<std::string> rows;
    std::string line;
  };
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
  for (unsigned ch = 176; ch <= 223; ++ch) EXPECT_TRUE(is_drawing_character(ch)) << ch;
  // The loop variable is unsigned char because '\x82' may be negative as a plain char, and would
  // then reach the function as a huge number instead of 130. '\xE1' is 225, just past the drawing
  // range's end at 223.
  for (unsigned char ch : {'A', 'z', '0', '.', '-', '_', '?', '\x82' /* e acute */, '\xE1'})
    EXPECT_FALSE(is_drawing_character(ch)) << int{ch};
}

}  // namespace
}  // namespace tw
