// The notes builder's checks, run through the data builder itself on copies of the data sources
// in which one notes or topic source is replaced by a small fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/text.h"
#include "toolkit/items.h"
#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

using testing::repeat;

// A page of `items` one-line paragraphs.
std::string page_of(int items) { return "@page\n" + repeat("A short line.\n\n", items); }

// Replaces sources in a private copy, runs the builder, then judges its exit status, its messages
// and, where the build passes, the delivered bytes. The base class makes a fresh copy for each
// test and deletes it afterwards, so tests cannot affect one another. Builds within one test do
// share the copy and the output folder. Delivered files are read back in the order they were
// written: counts first, then the strings they count.
class NotesBuilder : public testing::DataBuilderTest {};

// The baseline for the failing cases: since the unchanged copy builds with status 0, a failure
// elsewhere comes from the replaced source.
TEST_F(NotesBuilder, DeliveredSourcesBuild) {
  const BuildResult result = build();
  EXPECT_EQ(result.status, 0) << result.messages;
}

struct FailingSource {
  const char* file;  // under data/notes/, or "quotations.txt"
  std::string text;
  const char* reason;  // a part of the message
};

TEST_F(NotesBuilder, EachCheckFailsTheBuildWithItsReason) {
  const std::string long_item = repeat("word ", 13 * 21);       // 21 lines of 62 columns
  // Twelve words take 59 of the 60 columns and a thirteenth would need 64, so 252 words make
  // exactly 21 lines, one past the limit.
  const std::string long_paragraph = repeat("word ", 12 * 21);  // 21 lines of 60 columns
  // Leaves out the page and the text, so that each quotation case can add a wrong page, no text,
  // or a text too long. Sixty words wrap ten to a line of 50 columns, giving 6 lines where 5 are
  // allowed.
  const std::string quotation_head = "[q]\nspeaker: Dorran\nchapter: 2\ncontext: Arriving.\n";
  // The limits are mostly passed by one, to pin the boundary. In the case of 14 full pages no page
  // breaks its own limit of 14 rows; the total does: 14 * 14 items + 14 pages = 210. The source
  // with two @page lines in a row appears twice because each case looks for a single part of the
  // message.
  const FailingSource cases[] = {
      {"CH1.PLT.txt", page_of(3) + page_of(15), "CH1.PLT page 2 ("},
      {"CH1.PLT.txt", page_of(15), "the page takes 15 rows; the text area holds 14"},
      {"CH1.PLT.txt",
       "@page\n* A heading\n" + repeat(std::string(62, 'x') + "\n\n", 13) + "one more\n",
       "the page takes 15 rows"},
      {"CH1.PLT.txt", repeat(page_of(1), 18), "18 pages; the viewer holds 17"},
      {"CH1.PLT.txt", page_of(22), "22 items; a page holds 21"},
      {"CH1.PLT.txt", "@page\n" + long_item + "\n", "more than 20 lines"},
      {"CH1.PLT.txt", repeat(page_of(14), 14), "210 items plus pages; the printing holds 199"},
      {"CH1.PLT.txt", "@page\nA price in \xE2\x82\xAC.\n", "has no code page 437 character"},
      {"CH1.PLT.txt", "@page\nAn arrow \xE2\x86\x92 here.\n", "would be the control byte 26"},
      {"CH1.PLT.txt", "@page\nA\ttab.\n", "control character 9"},
      {"CH1.PLT.txt", "@page\nHe said \"no\".\n", "double quote"},
      {"CH1.PLT.txt", "@page\n*\n", "empty item"},
      {"CH1.PLT.txt", "@page\nBreak\n", "would print as the end of a page"},
      {"CH1.PLT.txt", "@page\n@page\nText.\n", "CH1.PLT page 1 ("},
      {"CH1.PLT.txt", "@page\n@page\nText.\n", "the page has no items"},
      {"CH1.PLT.txt", "Text before any page.\n", "text before the first @page"},
      {"CH1.PLT.txt", "@pages\nText.\n", "unknown marker"},
      {"CH1.PLT.txt", "@page\nAs he says, {quote:no-such-line}.\n", "unknown quotation"},
      {"TOPIC1.NTS.txt", repeat("A line.\n\n", 51), "51 lines; a topic prints at most 50"},
      {"TOPIC1.NTS.txt", "! " + long_paragraph + "\n", "wraps into 21 lines at 60 columns"},
      {"TOPIC1.NTS.txt", "* " + std::string(76, 'x') + "\n", "sub-heading longer than 75"},
      {"TOPIC1.NTS.txt", "@page\n", "unknown marker"},
      {"quotations.txt", quotation_head + "page: 40\ntext: Words.\n",
       "page 40 is not in chapter 2"},
      {"quotations.txt", quotation_head + "page: 20\n", "needs speaker, chapter, page"},
      {"quotations.txt", quotation_head + "page: 20\ntext: " + repeat("word ", 60) + "\n",
       "more than 5 lines of 50"},
  };
  for (const FailingSource& c : cases) {
    const fs::path target =
        std::string(c.file) == "quotations.txt" ? source() / c.file : source() / "notes" / c.file;
    // All cases share one copy of the sources, so the text is kept to be put back. A broken source
    // left behind would make the later builds fail for the wrong reason.
    const std::string original = read_file(target);
    write_file(target, c.text);
    const BuildResult result = build();
    EXPECT_NE(result.status, 0) << c.file << ": " << c.reason;
    // The status alone would accept a build that failed for some other cause; the reason ties the
    // failure to the check under test.
    EXPECT_NE(result.messages.find(c.reason), std::string::npos)
        << "expected '" << c.reason << "' in: " << result.messages;
    if (std::string(c.file) != "quotations.txt") {
      EXPECT_NE(result.messages.find(c.file), std::string::npos) << result.messages;
    }
    // The checks above are EXPECTs, which do not leave the loop, so the source is restored even
    // after a failed case.
    write_file(target, original);
  }
}

TEST_F(NotesBuilder, AMissingMenuFileFailsTheBuild) {
  fs::remove(source() / "notes" / "VESK.CHR.txt");
  const BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("VESK.CHR.txt: missing; a menu opens VESK.CHR"), std::string::npos)
      << result.messages;
}

// Follows one source through every kind of item. An indented line joins the paragraph above it,
// while each list marker starts an item without needing a blank line. The comment line is not
// delivered.
TEST_F(NotesBuilder, ASourceBuildsIntoPagesOfQuotedItems) {
  write_file(source() / "notes" / "CH1.PLT.txt",
             "# a comment\n"
             "@page\n"
             "* The river\n"
             "Tobrik and Dorran camp\n"
             "  by the river, near Tarranda.\n"
             "- a point\n"
             "- another point\n"
             "1. a step\n"
             "2. the next\n"
             "@page\n"
             "Caf\xC3\xA9 {quote:bum-steer}\n");
  // A page of exactly 14 rows fits: a heading and 13 words that each fill a row of 62.
  write_file(source() / "notes" / "CH2.PLT.txt",
             "@page\n* A heading\n" + repeat(std::string(62, 'x') + "\n\n", 13));
  // A topic has no pages, so its file holds a single count. The @space marker is delivered as an
  // empty string and counts as one of the 4 items.
  write_file(source() / "notes" / "TOPIC3.NTS.txt",
             "* Heading\n! Italic words\n  run on.\n@space\nPlain, with a comma.\n");
  const BuildResult result = build();
  ASSERT_EQ(result.status, 0) << result.messages;

  const std::string notes = read_file(out() / "data" / "CH1.PLT");
  EXPECT_EQ(notes.substr(0, 3), "2\r\n");
  ItemReader reader(notes);
  EXPECT_EQ(reader.read_real(), 2.0f);
  // The heading, the joined paragraph, two points and two steps.
  EXPECT_EQ(reader.read_real(), 6.0f);
  EXPECT_EQ(reader.read_string(), "*The river");
  EXPECT_EQ(reader.read_string(), "Tobrik and Dorran camp by the river, near Tarranda.");
  EXPECT_EQ(reader.read_string(), "- a point");
  EXPECT_EQ(reader.read_string(), "- another point");
  EXPECT_EQ(reader.read_string(), "1. a step");
  EXPECT_EQ(reader.read_string(), "2. the next");
  EXPECT_EQ(reader.read_real(), 1.0f);
  const std::string last = reader.read_string();
  EXPECT_EQ(last.substr(0, 6), "Caf\x82 '");  // é is byte 130 in code page 437
  // Who said the words and where, the reference kept whole by non-breaking spaces (byte 255).
  EXPECT_NE(last.find("' (Dorran, chapter\xFF"
                      "1, p.\xFF"
                      "3)"),
            std::string::npos)
      << last;
  // Reading must end exactly here: a count lower than the strings written would leave some unread.
  EXPECT_TRUE(reader.at_end());

  ItemReader topic(read_file(out() / "data" / "TOPIC3.NTS"));
  EXPECT_EQ(topic.read_real(), 4.0f);
  EXPECT_EQ(topic.read_string(), "*Heading");
  EXPECT_EQ(topic.read_string(), "!Italic words run on.");
  EXPECT_EQ(topic.read_string(), "");
  EXPECT_EQ(topic.read_string(), "Plain, with a comma.");
  EXPECT_TRUE(topic.at_end());
}

TEST_F(NotesBuilder, ReferencesStayWholeAndAPlainLineAfterAListItemIsReported) {
  struct Case {
    std::string source_line;
    std::string delivered;  // a part of the delivered item
  };
  // The blank before the number becomes byte 255, while those inside "58 to 63" stay plain. The
  // literals are split after \xFF because a hex escape would otherwise take in the digits that
  // follow. The first line, at 67 characters, is longer than a 62-column row and is still expected
  // in one piece: paragraphs are not cut into rows as list items are.
  const Case cases[] = {
      {"The meeting place, p. 12, and the fight, chapter 3, pages 58 to 63.",
       "The meeting place, p.\xFF"
       "12, and the fight, chapter\xFF"
       "3, pages\xFF"
       "58 to 63."},
      {"In chapter 3 and Chapter 4.",
       "In chapter\xFF"
       "3 and Chapter\xFF"
       "4."},
      {"A homepage 9 is no reference.", "A homepage 9 is"},
      {"The p. is not followed by a number.", "The p. is not"},
  };
  std::string text = "@page\n";
  for (const Case& c : cases) text += c.source_line + "\n\n";
  text += "- a point\nA plain line after it.\n";
  write_file(source() / "notes" / "CH1.PLT.txt", text);
  const BuildResult result = build();
  // The report is a warning: the build still succeeds and delivers the file.
  ASSERT_EQ(result.status, 0) << result.messages;
  EXPECT_NE(result.messages.find("CH1.PLT.txt:11: a plain line right after a list item"),
            std::string::npos)
      << result.messages;
  const std::string notes = read_file(out() / "data" / "CH1.PLT");
  for (const Case& c : cases) EXPECT_NE(notes.find(c.delivered), std::string::npos) << c.delivered;
  // The plain line becomes an item of its own instead of being joined to the point.
  EXPECT_NE(notes.find("\"- a point\"\r\n\"A plain line after it.\""), std::string::npos);
}

TEST_F(NotesBuilder, AListItemWrapsUnderItsFirstWordOneItemARow) {
  // Gives `count` five-letter words joined by single blanks, 6 * count - 1 characters, so the
  // expected breaks can be worked out by hand.
  const auto words = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string("abcde");
    return text;
  };
  struct Case {
    std::string source_line;
    std::vector<std::string> rows;  // the delivered items, one a row of the 62-column page
  };
  // After "- ", ten words end at column 61 of 62 and an eleventh would end at 67. After "10. ",
  // nine end at 57 and a tenth would end at 63. Continuation rows are indented by the width of the
  // marker, 2 or 4 blanks. The item of exactly ten words shows that a full row is not split.
  const std::vector<Case> cases = {
      {"- " + words(15), {"- " + words(10), "  " + words(5)}},
      {"10. " + words(15), {"10. " + words(9), "    " + words(6)}},
      {"- " + words(10), {"- " + words(10)}},
      {"- The meeting place, p. 12",
       {"- The meeting place, p.\xFF"
        "12"}},
  };
  std::string text = "@page\n";
  for (const Case& c : cases) text += c.source_line + "\n";
  write_file(source() / "notes" / "CH1.PLT.txt", text);
  // A topic's plan wraps the same way at the printed topic's 60 columns.
  write_file(source() / "notes" / "TOPIC3.NTS.txt", "* The plan\n1. " + words(15) + "\n");
  const BuildResult result = build();
  ASSERT_EQ(result.status, 0) << result.messages;
  ItemReader topic(read_file(out() / "data" / "TOPIC3.NTS"));
  EXPECT_EQ(topic.read_real(), 3.0f);
  EXPECT_EQ(topic.read_string(), "*The plan");
  // At 60 columns, "1. " and nine words take 56; a tenth would reach 62.
  EXPECT_EQ(topic.read_string(), "1. " + words(9));
  EXPECT_EQ(topic.read_string(), "   " + words(6));
  ItemReader reader(read_file(out() / "data" / "CH1.PLT"));
  EXPECT_EQ(reader.read_real(), 1.0f);
  // Counts delivered rows, not source lines: the four list items give 2 + 2 + 1 + 1 rows, each
  // stored as a separate string.
  EXPECT_EQ(reader.read_real(), 6.0f);
  for (const Case& c : cases)
    for (const std::string& row : c.rows) EXPECT_EQ(reader.read_string(), row) << c.source_line;
  EXPECT_TRUE(reader.at_end());
}

}  // namespace
}  // namespace tw
