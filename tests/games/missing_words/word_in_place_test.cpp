// The case of a missing word as its slot shows it, from the text before the slot.
#include "games/missing_words/word_in_place.h"

#include <gtest/gtest.h>

#include <string>

#include "games/missing_words/passage_file.h"

namespace tw::missing_words {
namespace {

TEST(WordInPlace, AWordThatStartsASentenceHasItsCapitalAndAnyOtherStandsAsGiven) {
  struct Case {
    const char* before;  // the item's text up to the slot
    const char* word;    // as the passage file gives it
    const char* shown;
  };
  const Case cases[] = {
      {"", "orchard", "Orchard"},                 // the item starts with it
      {"   ", "orchard", "Orchard"},              // blanks only
      {"First came the ", "orchard", "orchard"},  // inside a sentence
      {"First came the ", "Orchard", "Orchard"},  // a capital inside one is a name's
      {"The words never changed. ", "first", "First"},
      {"Was it? ", "yes", "Yes"},
      {"Hush! ", "then", "Then"},
      {"'I done a bad thing.' ", "then", "Then"},  // a closing quote after the full stop
      {"(It was late.) ", "then", "Then"},         // a closing bracket
      {"he said: '", "look", "Look"},              // an opening quote against the slot
      {"He saw it all: ", "the", "the"},           // a colon goes on with the sentence
      {"the cow, ", "hens", "hens"},
      {"the cow; ", "hens", "hens"},
      {"feed the hens, ", "Dorran", "Dorran"},
      {"The year 1930. ", "9", "9"},  // a digit has no case
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + "|" + c.word);
    EXPECT_EQ(word_in_place(c.before, c.word), c.shown);
  }
}

TEST(WordInPlace, TheTextBeforeASlotIsReadFromItsItemAsThePageLaysItOut) {
  PageStore pages;
  const std::string slot(passage_layout::slot_width, '\xFF');
  // Row 7: a heading; row 8: a blank item; rows 9-10: one item wrapped at 62 columns.
  const std::string long_item = std::string(50, 'x') + " ends here. " + slot + " then.";
  pages.counts[1] = 3;
  pages.items[1][1] = "*A heading " + slot;
  pages.items[1][2] = " ";
  pages.items[1][3] = long_item;
  struct Case {
    int row, column;
    std::string before;
  };
  const Case cases[] = {
      {7, 10, ""},           // the heading's start, without its "*"
      {7, 20, "A heading"},  // its slot
      {9, 10, ""},           // the item's first row
      {10, 10, std::string(50, 'x') + " ends here." + std::string(1, ' ')},
      {6, 10, ""},   // above the text
      {21, 10, ""},  // below every item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    const std::string before = text_before(pages, 1, c.row, c.column);
    EXPECT_EQ(before.substr(0, before.find_last_not_of(' ') + 1),
              c.before.substr(0, c.before.find_last_not_of(' ') + 1));
  }
  // Page store pages out of range hold no text.
  EXPECT_EQ(text_before(pages, -1, 7, 10), "");
  EXPECT_EQ(text_before(pages, PageStore::max_pages, 7, 10), "");
}

}  // namespace
}  // namespace tw::missing_words
