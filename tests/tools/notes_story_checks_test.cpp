// The notes held to the story's timeline: page references to the scenes on their pages, a
// chapter's pages to its own quotations, times of day to the scenes an item tells of, and the way
// a quotation is cited. Each case changes one delivered notes source and runs the data builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

class NotesStory : public testing::DataBuilderTest {};

struct BrokenNotes {
  const char* file;  // under data/notes/
  std::string from;  // what the delivered source says
  std::string to;
  std::vector<std::string> message;  // parts of the builder's message: file and line first
};

TEST_F(NotesStory, EachNoteThatDisagreesWithTheTimelineFailsTheBuild) {
  const BrokenNotes cases[] = {
      // A page reference on pages whose scenes its sentence does not tell of.
      {"OVERALL.PLT.txt",
       "(page 41)",
       "(page 90)",
       {"OVERALL.PLT.txt:75: 'page 90' lies in scene her-death (chapter 5, pp. 89-93): in the "
        "barn, her death, but '- Vesk's gift of the puppy (page 90).' names nothing of it; "
        "'puppy' is a word of scene the-puppy (chapter 3, pp. 41-45)"}},
      {"WIFE.CHR.txt",
       "- Chapter 5, pp. 89-91:",
       "- Chapter 5, pp. 84-88:",
       {"WIFE.CHR.txt:40: 'Chapter 5, pp. 84-88' lies in scene wife-in-the-barn",
        "names nothing of it; 'death' is a word of scene her-death"}},
      // A name or a place that the scene shares is not enough when another word is a different
      // scene's.
      {"OVERALL.PLT.txt",
       "(page 49)",
       "(page 53)",
       {"OVERALL.PLT.txt:76: 'page 53' lies in scene grells-savings",
        "shares only 'Grell's' with it; 'dog' is a word of scene grells-dog (chapter 3, pp. "
        "46-50)"}},
      {"FERRIT.CHR.txt",
       "- Chapter 3, pp. 58-62: the fight.",
       "- Chapter 3, pp. 46-49: the fight.",
       {"FERRIT.CHR.txt:30: 'Chapter 3, pp. 46-49' lies in scene grells-dog",
        "'fight' is a word of scene the-fight"}},
      // Both pages of "pages N and M".
      {"OVERALL.PLT.txt",
       "(pages 74 and 79)",
       "(pages 74 and 90)",
       {"OVERALL.PLT.txt:79: 'pages 74 and 90' lies in scene her-death"}},
      // Inside a paragraph a reference is its own sentence's: the words of the sentences around
      // it do not place it (the next one speaks of Dorran by the river).
      {"TOPIC2.NTS.txt",
       "(chapter 5, p. 97)",
       "(chapter 6, p. 103)",
       {"TOPIC2.NTS.txt:41: 'chapter 6, p. 103' lies in scene dorran-comes",
        "but 'The hunters are armed and angry, and Ferrit, who calls for the guns and leads the "
        "hunt (chapter 6, p. 103), wants revenge, not justice.' names nothing of it"}},
      // A reference that names no chapter lies in the chapter its page is about.
      {"CH3.PLT.txt",
       "* Evening in the bunk house (pages 39 to 64)",
       "* Evening in the bunk house (pages 39 to 66)",
       {"CH3.PLT.txt:3: 'pages 39 to 66' points outside chapter 3 (pages 39-64), and CH3.PLT "
        "summarises chapter 3"}},
      {"OVERALL.PLT.txt",
       "They reach the ranch late the next morning.",
       "They reach the ranch late the next morning (page 41).",
       {"OVERALL.PLT.txt:22: 'page 41' points outside chapter 2 (pages 17-38), and the page's "
        "heading 'Chapter 2: The bunk house' is about chapter 2"}},
      {"OVERALL.PLT.txt",
       "(page 9)",
       "(page 130)",
       {"OVERALL.PLT.txt:73: 'page 130' points outside the book (pages 1-112)"}},
      {"OVERALL.PLT.txt",
       "(pages 58 to 62)",
       "(pages 62 to 58)",
       {"OVERALL.PLT.txt:78: 'pages 62 to 58': its pages end before they begin"}},
      // A page about one chapter quotes only that chapter, in a summary's story order too.
      {"CH2.PLT.txt",
       "{quote:one-month}",
       "{quote:get-the-guns}",
       {"CH2.PLT.txt:48: {quote:get-the-guns} quotes chapter 5 (p. 97), but CH2.PLT summarises "
        "chapter 2, and quotes only that chapter"}},
      {"OVERALL.PLT.txt",
       "They reach the ranch late the next morning. The boss is angry that they have missed the "
       "start of the day, but he",
       "{words:my-luger} The boss",
       {"OVERALL.PLT.txt:22: {words:my-luger} quotes chapter 5 (p. 97), but the page's heading "
        "'Chapter 2: The bunk house' is about chapter 2"}},
      // A time of day that is not the time of the scenes the item quotes or refers to.
      {"CH4.PLT.txt",
       "Late at night the men's voices",
       "Late in the evening the men's voices",
       {"CH4.PLT.txt:36: 'Late in the evening' is not the time of the item's scene "
        "voices-on-the-road (chapter 4, pp. 78-80): late night, at the forge"}},
      {"CH2.PLT.txt",
       "Later that afternoon Tobrik",
       "Later that night Tobrik",
       {"CH2.PLT.txt:46: 'that night' is not the time of the item's scene a-bad-place (chapter 2, "
        "pp. 35-38): afternoon"}},
      {"OVERALL.PLT.txt",
       "first told (page 9)",
       "first told in the morning (page 9)",
       {"OVERALL.PLT.txt:73: 'in the morning' is not the time of the item's scene first-dream "
        "(chapter 1, pp. 9-11): night"}},
  };
  for (const BrokenNotes& c : cases) {
    SCOPED_TRACE(c.message.front());
    TearDown();  // a fresh copy of the sources for each case
    SetUp();
    ASSERT_TRUE(change_source(std::string("notes/") + c.file, c.from, c.to))
        << c.file << " no longer holds: " << c.from;
    const BuildResult result = build();
    EXPECT_NE(result.status, 0);
    for (const std::string& part : c.message)
      EXPECT_NE(result.messages.find(part), std::string::npos) << part << "\n" << result.messages;
  }
}

TEST_F(NotesStory, AQuotationIsCitedWithItsSpeakerButTheBookNeverSaysItsOwnWords) {
  struct Case {
    std::string marker;
    std::string citation;  // how the delivered item ends
  };
  const Case cases[] = {
      {"{quote:bum-steer}",
       "' (Dorran, chapter\xFF"
       "1, p.\xFF"
       "3)"},
      {"{words:bum-steer}",
       "' (chapter\xFF"
       "1, p.\xFF"
       "3)"},
      {"{quote:grain-wont-wait}",
       "' (the\xFF"
       "boss, chapter\xFF"
       "2, p.\xFF"
       "20)"},
      // The narration is the book's own: no speaker, and never 'narrator'.
      {"{quote:river-opening}",
       "' (chapter\xFF"
       "1, p.\xFF"
       "1)"},
      {"{words:river-opening}",
       "' (chapter\xFF"
       "1, p.\xFF"
       "1)"},
  };
  std::string text;
  for (const Case& c : cases) text += "@page\nIt reads: " + c.marker + "\n";
  write_file(source() / "notes" / "THEMES.NTS.txt", text);
  const BuildResult result = build();
  ASSERT_EQ(result.status, 0) << result.messages;
  const std::string notes = read_file(out() / "data" / "THEMES.NTS");
  EXPECT_EQ(notes.find("narrator"), std::string::npos) << notes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    EXPECT_NE(notes.find(c.citation + "\"\r\n"), std::string::npos) << notes;
  }
}

}  // namespace
}  // namespace tw
