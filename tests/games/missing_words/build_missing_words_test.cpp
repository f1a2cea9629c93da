// The passages' builder, run through the data builder itself on copies of the data sources in
// which one passage source is replaced by a small fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/text.h"
#include "toolkit/items.h"
#include "tools/data_builder_fixture.h"

namespace tw::missing_words {
namespace {

namespace fs = std::filesystem;

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

using testing::repeat;

// A gap takes nine places whatever its word's length, so "Just" and "willows" leave the same slot.
// That is also the longest word a gap may have.
const std::string slot(9, '\xFF');

class MissingWordsBuilder : public testing::DataBuilderTest {
 protected:
  fs::path passage(const char* name) const { return source() / "games" / "missing_words" / name; }
};

// Reads the built file back item by item in the order it is stored: the number of pages, then for
// each page its counts of items and gaps, the item texts, and a word, row and column for each gap.
// A read out of order would take one kind of item for another.
TEST_F(MissingWordsBuilder, GapRecordsComeFromWhereTheirSlotsLandInTheWrappedText) {
  // 50 characters and 6 more. With a blank the slot would begin 57 places after column 10, at 67,
  // and end at 75. That is past column 71, so it moves to row 10, column 10.
  const std::string fifty_six = repeat("word ", 10) + "wordss";
  // The notes quote every quotation of the bank; here they do not, so that its words may be gaps.
  ASSERT_TRUE(change_source("notes/CH1.PLT.txt", "{quote:river-opening}", "the river."));
  ASSERT_TRUE(change_source("notes/CH1.PLT.txt", "{quote:bum-steer}", "a grumble."));
  // Five gaps of five first letters, two of them in quotations.
  write_file(passage("PAGE1.MWD.txt"),
             "# a fixture\n"
             "@page\n"
             "The [willows] runs slow.\n"
             "@gap\n" +
                 fifty_six +
                 " [ashes] and more.\n"
                 "* A [cans] heading\n"
                 "@page\n"
                 "{book:river-opening|brown}\n"
                 "\n"
                 "{say:bum-steer|Just}\n");
  const BuildResult result = build();
  ASSERT_EQ(result.status, 0) << result.messages;

  ItemReader reader(read_file(out() / "data" / "PAGE1.MWD"));
  EXPECT_EQ(reader.read_real(), 2.0f);
  EXPECT_EQ(reader.read_real(), 4.0f);
  EXPECT_EQ(reader.read_real(), 3.0f);
  EXPECT_EQ(reader.read_string(), "The " + slot + " runs slow.");
  // The @gap line is delivered as an item of one blank and takes up a row, which is why the next
  // text starts on row 9.
  EXPECT_EQ(reader.read_string(), " ");
  EXPECT_EQ(reader.read_string(), fifty_six + " " + slot + " and more.");
  EXPECT_EQ(reader.read_string(), "*A " + slot + " heading");
  struct Record {
    const char* word;
    float row, column;
  };
  // The slot that would run past column 71 starts the next row; the heading is laid out without
  // its "*". The words are delivered as the source writes them.
  for (const Record& r :
       {Record{"willows", 7, 14}, Record{"ashes", 10, 10}, Record{"cans", 11, 12}}) {
    EXPECT_EQ(reader.read_string(), r.word);
    EXPECT_EQ(reader.read_real(), r.row) << r.word;
    EXPECT_EQ(reader.read_real(), r.column) << r.word;
  }
  EXPECT_EQ(reader.read_real(), 2.0f);
  EXPECT_EQ(reader.read_real(), 2.0f);
  EXPECT_EQ(reader.read_string().substr(0, 35), "The Velling runs slow and " + slot);
  // 34 characters stand before the slot, so it falls on column 10 + 34 = 44. The empty source line
  // between the quotations only parts the items and adds no row.
  EXPECT_EQ(reader.read_string().substr(0, 48),
            "'That driver gave us a bum steer. " + slot + " over");
  // The book's opening sentence takes three rows.
  for (const Record& r : {Record{"brown", 7, 36}, Record{"Just", 10, 44}}) {
    EXPECT_EQ(reader.read_string(), r.word);
    EXPECT_EQ(reader.read_real(), r.row) << r.word;
    EXPECT_EQ(reader.read_real(), r.column) << r.word;
  }
  // Nothing may follow the last record, so an extra item would be noticed.
  EXPECT_TRUE(reader.at_end());
}

struct FailingPassage {
  std::string text;
  const char* reason;  // a part of the message
};

TEST_F(MissingWordsBuilder, EachCheckFailsTheBuildWithItsReason) {
  // Several cases pass their limit by just one: 7 pages for 6, 15 rows for 14, a word of 10
  // characters for 9. Sixty letters joined to a slot make 69 places with no blank to break at, too
  // many for columns 10 to 71. The no-break blank's literal is split because the b after it is a
  // hexadecimal digit.
  const FailingPassage cases[] = {
      {repeat("@page\nText.\n", 7), "7 pages; the game holds 6"},
      {"@page\n" + repeat("Text.\n\n", 21), "21 items; a page holds 20"},
      {"@page\n" + repeat("[Vesk] ", 21) + "\n", "21 gaps; a page holds 20"},
      {"@page\n" + repeat("Text.\n\n", 15), "the page takes 15 rows; the text area holds 14"},
      {"@page\n" + repeat("word ", 13 * 21) + "\n", "more than 20 lines"},
      {"@page\nThe [Tarrandaxx] road.\n", "'Tarrandaxx' must have 1 to 9 characters"},
      {"@page\nThe [] road.\n", "must have 1 to 9 characters"},
      {"@page\nBy the [-river].\n", "'-river' must start with a letter or a digit"},
      {"@page\nBy the [Velling.\n", "'[' without its ']'"},
      {"@page\nBy the Velling].\n", "']' without its '['"},
      {"@page\n" + std::string(60, 'x') + "[Vesk]\n", "does not lie whole on one row"},
      {"@page\nThe [Vesk][Grell] pair.\n", "does not lie whole on one row"},
      {"@page\nA no-break\xC2\xA0"
       "blank.\n",
       "a no-break blank"},
      {"@page\n{say:no-such-line}\n", "unknown quotation {say:no-such-line}"},
      {"@page\n{book:bum-steer}\n", "is Dorran's; the book's own words are the narrator's"},
      {"@page\n{say:river-opening}\n", "is the narrator's"},
      {"@page\n{say:bum-steer|Nobody}\n", "has no word 'Nobody'"},
      {"@page\n{speech:bum-steer}\n", "unknown mark {speech:}"},
      {"@page\nAn open { brace.\n", "'{' without"},
      {"# nothing but a comment\n", "no pages"},
      {"@page\n@page\nText.\n", "the page has no items"},
  };
  const fs::path target = passage("PAGE1.MWD.txt");
  // Each case overwrites the whole passage, so the original is kept to be put back after the last
  // one.
  const std::string original = read_file(target);
  for (const FailingPassage& c : cases) {
    SCOPED_TRACE(c.reason);
    write_file(target, c.text);
    const BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
    // The message has to name the passage as well as the reason, so that whoever runs the build
    // can find the source at fault.
    EXPECT_NE(result.messages.find("PAGE1.MWD"), std::string::npos) << result.messages;
  }
  write_file(target, original);
}

// A passage the menu opens must exist even though no other passage is wrong. The message names
// both the missing source and the file the menu would open.
TEST_F(MissingWordsBuilder, AMissingMenuPassageFailsTheBuild) {
  fs::remove(passage("DEATH.MWD.txt"));
  const BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("DEATH.MWD.txt: missing; the missing-words menu opens DEATH.MWD"),
            std::string::npos)
      << result.messages;
}

}  // namespace
}  // namespace tw::missing_words
