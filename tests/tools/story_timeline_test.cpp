// The story's timeline and the checks that hold the data to it, run through the data builder
// itself on copies of the data sources in which one source is changed or replaced by a fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/items.h"
#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

// The tests share one pattern: edit the fixture's copy of the sources, run build(), then look at
// the status, the messages or a built file under out(). A test that runs several cases calls
// TearDown() and SetUp() itself between them, so that no case builds with an earlier case's edit
// still in place.
class StoryTimeline : public testing::DataBuilderTest {};

TEST_F(StoryTimeline, TheDeliveredDataBuildsWithoutAWord) {
  const BuildResult result = build();
  EXPECT_EQ(result.status, 0) << result.messages;
  // The messages are compared as well as the status, so a warning that lets the build succeed
  // still fails here. The tests that break one source depend on this: with a silent starting
  // point, whatever the builder says comes from their own change.
  EXPECT_EQ(result.messages, "");
}

// One edit to one source, and what the builder must say about it.
struct BrokenSource {
  const char* file;  // under data/
  // It has to match the source character for character, the blanks that pad the columns included.
  // Lining up a table in the data afresh therefore means changing the cases that quote it.
  std::string from;  // what the delivered source says
  std::string to;
  // Each part is looked for on its own, so a path or line number that lies between two parts need
  // not be spelled out. There must be at least one, since the last part also names the case in a
  // failure report.
  std::vector<std::string> message;  // parts of the builder's message
};

TEST_F(StoryTimeline, EachSourceThatDisagreesWithTheTimelineFailsTheBuild) {
  const char* timeline = "story/timeline.txt";
  const char* bank = "quotations.txt";
  const char* advanced = "games/plot_swap/ADVSWAP.DTA.txt";
  // The text runs over several lines to tie the page to this one quotation; "page: 3" alone could
  // match another entry. The case that uses it moves the page to 4, outside a scene that has page
  // 3 only.
  const std::string bum_steer = "scene: the-bum-steer\nspeaker: Dorran\nchapter: 1\npage: 3";
  // This row and the next are replaced as one joined string and put back in reverse order, so they
  // must stand next to each other in the source. Reversed, page 4 is listed before page 3, which
  // is the disorder the builder must report.
  const std::string grumbles =
      "1 | the-bum-steer      | [bum-steer]            | Dorran grumbles about the driver's bum "
      "steer.\n";
  const std::string bundles =
      "1 | making-camp        | [both-bundles]         | Tobrik says the bundles never tired "
      "him.\n";
  // Each case breaks one rule. The first stretches the-bum-steer from page 3 to pages 3-4;
  // making-camp still starts on page 4, so the builder asks for a start on page 5. The two cases
  // with an empty day insert a second day heading straight after the first, which leaves the
  // earlier day without scenes. Some cases edit the timeline but expect the complaint about
  // another file: with Dorran taken out of the-bum-steer, it is his quotation in the bank that no
  // longer fits.
  const BrokenSource cases[] = {
      // The timeline itself.
      {timeline,
       "the-bum-steer      | 1 | 3       |",
       "the-bum-steer | 1 | 3-4 |",
       {"timeline.txt:", "[making-camp]: starts on page 4",
        "after scene the-bum-steer (chapter 1, pp. 3-4) the next scene starts on page 5"}},
      {timeline,
       "| 6 | 111-112 |",
       "| 6 | 111-113 |",
       {"[hunters-arrive]: pages 111-113 are not all in chapter 6 (pages 99-112)"}},
      {timeline,
       "hunters-arrive     | 6 | 111-112",
       "hunters-arrive | 6 | 112-111",
       {"[hunters-arrive]: pages '112-111' end before they begin"}},
      {timeline,
       "| 1 | 4-5     | dusk ",
       "| 1 | 4-5 | teatime ",
       {"[making-camp]: 'teatime' is no time of day"}},
      {timeline,
       "| 1 | 4-5     | dusk ",
       "| 1 | 4-5 | morning ",
       {"[making-camp]: morning comes after late afternoon (scene the-bum-steer) on day 1"}},
      {timeline, "day 3 Saturday", "day 4 Saturday", {"timeline.txt:", ": day 4 after day 2"}},
      {timeline,
       "day 3 Saturday",
       "day 3 Saturday\nday 4 Saturday",
       {"timeline.txt:", ": day 3 has no scenes"}},
      {timeline,
       "day 1 Thursday",
       "day 1 Thursday\nday 2 Thursday",
       {"timeline.txt:", ": day 1 has no scenes"}},
      {timeline,
       "making-camp        |",
       "the-bum-steer |",
       {"[the-bum-steer]: scene id used twice (first on line"}},
      {timeline,
       "| at the river camp | the fire lit",
       "| at the river camp, the fire lit",
       {"[making-camp]",
        "expected 'id | chapter | pages | time of day | place | what happens | who is there'"}},
      {timeline,
       "hunters-arrive     | 6 | 111-112 | late afternoon | at the river camp | the hunters come"
       "                      | Dorran, Ferrit, Stannet, Vesk\n",
       "",
       {"[last-telling]: the last scene ends on page 110; the book ends on page 112"}},
      // Who is there.
      {timeline,
       "| the bum steer                         | Tobrik, Dorran",
       "| the bum steer | Tobrik, Dorran, Orvelin",
       {"timeline.txt:", "[the-bum-steer]: 'Orvelin' is no speaker of", "quotations.txt"}},
      {timeline,
       "| the bum steer                         | Tobrik, Dorran",
       "| the bum steer | Tobrik, Dorran, Tobrik",
       {"[the-bum-steer]: 'Tobrik' is there twice"}},
      {timeline,
       "| the bum steer                         | Tobrik, Dorran",
       "| the bum steer | Tobrik, , Dorran",
       {"[the-bum-steer]: who is there is 'name, name, ...' or 'nobody', not 'Tobrik, , Dorran'"}},
      {timeline,
       "| the bum steer                         | Tobrik, Dorran",
       "| the bum steer | Tobrik",
       {"quotations.txt:",
        "[bum-steer]: its speaker Dorran is not there in scene the-bum-steer "
        "(chapter 1, p. 3) (",
        "timeline.txt:"}},
      {timeline,
       "| the fire lit                          | Tobrik, Dorran",
       "| the fire lit | nobody",
       {"[both-bundles]: its speaker Tobrik is not there in scene making-camp"}},
      {timeline,
       "lamp-lit           | 3 |",
       "lamp-lit | 4 |",
       {"[lamp-lit]: pages 39-40 are not all in chapter 4"}},
      // The quotation bank.
      {bank,
       "scene: the-bum-steer",
       "scene: the-bum-stear",
       {"quotations.txt:", "[bum-steer]: scene 'the-bum-stear' is not in the story's timeline"}},
      {bank,
       bum_steer,
       "scene: the-bum-steer\nspeaker: Dorran\nchapter: 1\npage: 4",
       {"[bum-steer]: page 4 is outside scene the-bum-steer (chapter 1, p. 3)"}},
      {bank,
       "scene: the-bum-steer",
       "scene: newcomers",
       {"[bum-steer]: chapter 1, but scene newcomers (chapter 2, pp. 17-19) is in chapter 2"}},
      {bank, "scene: the-bum-steer\n", "", {"[bum-steer]: names no scene of the story's timeline"}},
      // PLOT SWAP's levels.
      {advanced,
       grumbles + bundles,
       bundles + grumbles,
       {"ADVSWAP.DTA.txt:8: 'Dorran grumbles about the driver's bum steer.' (p. 3, scene "
        "the-bum-steer (chapter 1, p. 3)) is listed after 'Tobrik says the bundles never tired "
        "him.' (p. 4, scene making-camp (chapter 1, pp. 4-5)), but the story tells it first"}},
      {advanced,
       "| vesk-finds-her     |",
       "| vesk-find-her |",
       {"ADVSWAP.DTA.txt:", "scene 'vesk-find-her' is not in the story's timeline"}},
      {advanced,
       "1 | making-camp        | p. 5 ",
       "1 |  | p. 5 ",
       {"ADVSWAP.DTA.txt:", "names no scene of the story's timeline"}},
      {advanced,
       "4 | forge-at-night     | p. 66 ",
       "4 | the-hunt | p. 66 ",
       {"ADVSWAP.DTA.txt:",
        "chapter 4, but scene the-hunt (chapter 5, pp. 97-98) is in chapter 5"}},
      {"games/plot_swap/BEGSWAP.DTA.txt",
       "6 | last-telling       | p. 110 ",
       "6 | tobrik-waits | p. 100 ",
       {"BEGSWAP.DTA.txt:", "is listed after"}},
      // A page reference that names its chapter.
      {"notes/WIFE.CHR.txt",
       "- Chapter 2, pp. 27-28:",
       "- Chapter 2, pp. 37-40:",
       {"WIFE.CHR.txt:", "'Chapter 2, pp. 37-40' points outside chapter 2 (pages 17-38)"}},
      {"notes/VESK.CHR.txt",
       "- Chapter 6, p. 111:",
       "- Chapter 7, p. 111:",
       {"VESK.CHR.txt:", "'Chapter 7, p. 111': the book has chapters 1 to 6"}},
      {"notes/WIFE.CHR.txt",
       "- Chapter 2, pp. 27-28:",
       "- Chapter 2, p. 123456789012:",
       {"WIFE.CHR.txt:", "'Chapter 2, p. 123456789012' points outside chapter 2"}},
      // The OVERALL notes' days.
      {"notes/OVERALL.PLT.txt",
       "@timeline 4",
       "@timeline 5",
       {"OVERALL.PLT (", "'@timeline 5': the story's timeline has days 1 to 4"}},
  };
  for (const BrokenSource& c : cases) {
    SCOPED_TRACE(c.message.back());
    // The framework has already run SetUp() once before the test body and runs TearDown() once
    // after it. Tearing down first and setting up second keeps the calls paired, for the first
    // case and the last alike.
    TearDown();  // a fresh copy of the sources for each case
    SetUp();
    // A fatal check, because without the edit the delivered sources would build cleanly and the
    // checks below would fail for a misleading reason. It ends the whole test, so the cases after
    // it do not run.
    ASSERT_TRUE(change_source(c.file, c.from, c.to)) << c.file << " no longer holds: " << c.from;
    const BuildResult result = build();
    EXPECT_NE(result.status, 0);
    // Not fatal, so one run reports every part that is missing, each with the builder's full
    // output.
    for (const std::string& part : c.message)
      EXPECT_NE(result.messages.find(part), std::string::npos) << part << "\n" << result.messages;
  }
}

TEST_F(StoryTimeline, ASummaryOrAPassageQuotesTheBookInStoryOrder) {
  struct Case {
    const char* file;  // under data/, replaced by `text`
    std::string text;
    std::string message;  // a part of the builder's message
  };
  const Case cases[] = {
      // Scenes out of order.
      {"notes/CH2.PLT.txt", "@page\n* Fixture\n{quote:one-month}\n@gap\n\n{quote:big-men}\n",
       "CH2.PLT.txt:6: [big-men] (p. 24, scene ferrit-first (chapter 2, pp. 24-26)) is quoted "
       "after [one-month] (p. 37, scene a-bad-place (chapter 2, pp. 35-38)), but the story "
       "tells it first"},
      // One scene, its pages out of order.
      {"notes/CH2.PLT.txt", "@page\nThen {words:keep-clear}, and {quote:big-men}.\n",
       "CH2.PLT.txt:2: [big-men] (p. 24, scene ferrit-first (chapter 2, pp. 24-26)) is quoted "
       "after [keep-clear] (p. 26"},
      {"games/missing_words/PAGE1.MWD.txt",
       "# {say:both-bundles} in a comment does not count\n@page\n{say:bum-steer}\n@gap\n"
       "{say:both-bundles|Dorran}\n@page\n{book:river-opening|Velling}\n",
       "PAGE1.MWD.txt:7: [river-opening] (p. 1, scene river-at-rest (chapter 1, pp. 1-2)) is "
       "quoted after [both-bundles] (p. 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TearDown();
    SetUp();
    // The whole file is replaced, not edited, so these cases do not depend on the wording of the
    // delivered notes or games, only on the quotations and scenes they name.
    write_file(source() / c.file, c.text);
    const BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(c.message), std::string::npos) << result.messages;
  }
}

// The items of the delivered notes file that follow the heading `heading`, up to the next heading,
// with each list item's rows joined again and the references' no-break blanks made blanks.
std::vector<std::string> list_items_after(const std::string& notes, const std::string& heading) {
  // The file is read strictly in order: a count of pages, then for each page a count of items
  // followed by that many strings. Every string has to be read, even outside the wanted heading,
  // or the next count would be taken from the wrong place.
  ItemReader reader(notes);
  std::vector<std::string> items;
  // Declared outside the page loop, so a list that runs over onto the next page is still
  // collected.
  bool inside = false;
  const int pages = static_cast<int>(reader.read_real());
  for (int page = 0; page < pages; ++page) {
    const int count = static_cast<int>(reader.read_real());
    for (int i = 0; i < count; ++i) {
      std::string item = reader.read_string();
      // Done before any comparison, so that headings and row prefixes are matched against plain
      // blanks.
      std::replace(item.begin(), item.end(), '\xFF', ' ');
      // Any heading sets the flag anew: the wanted one turns it on, the next one off. The match is
      // on the whole row, which keeps "(1)" apart from "(2)". An empty row is harmless here, since
      // item[0] of an empty string is the null character and fits no branch. Of the rest, "- night
      // at the" followed by "  forge" becomes "night at the forge".
      if (item[0] == '*')
        inside = item == "*" + heading;
      else if (inside && item.rfind("- ", 0) == 0)
        items.push_back(item.substr(2));
      else if (inside && item.rfind("  ", 0) == 0)
        items.back() += " " + item.substr(2);
    }
  }
  return items;
}

TEST_F(StoryTimeline, TheOverallNotesListTheDaysFromTheTimeline) {
  // A scene at a new time and place says both; the next, at the same time, only its place.
  ASSERT_TRUE(change_source("story/timeline.txt",
                            "| 73-77   | night          | at the forge      | Quarle's offer",
                            "| 73-77 | late night | in the yard | Quarle's offer"));
  // A new name for a scene's events shows in the notes.
  ASSERT_TRUE(change_source("story/timeline.txt", "| the men in town, Tobrik at the forge",
                            "| a glow in the dark"));
  const BuildResult result = build();
  // Fatal, because the notes read next exist in their changed form only if the build succeeded.
  ASSERT_EQ(result.status, 0) << result.messages;
  const std::string notes = read_file(out() / "data" / "OVERALL.PLT");
  const std::vector<std::string> first = list_items_after(notes, "A timeline of the four days (1)");
  const std::vector<std::string> second =
      list_items_after(notes, "A timeline of the four days (2)");
  // The sizes are checked fatally before the items are indexed below.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests a prefix. The rest of the
  // item is left open and may change with the timeline's wording.
  EXPECT_EQ(first[0].rfind("Day 1, Thursday (chapter 1): late afternoon at the river camp, ", 0),
            0u)
      << first[0];
  // A day that spans two chapters names both in the plural, where day 1 above has "chapter 1".
  EXPECT_EQ(first[1].rfind("Day 2, Friday (chapters 2 and 3): late morning in the bunk house, ", 0),
            0u)
      << first[1];
  // Compared in full, because both edits fall on this day. Events that share a time and place are
  // joined by commas; a semicolon starts a new time or place. The last scene says only "at the
  // forge", as it is still late night but no longer in the yard.
  EXPECT_EQ(second[0],
            "Day 3, Saturday (chapter 4): night at the forge, a glow in the dark, the secret told; "
            "late night in the yard, Quarle's offer; at the forge, the offer taken back.");
  EXPECT_EQ(second[1].rfind("Day 4, Sunday (chapters 5 and 6): afternoon in the barn, ", 0), 0u)
      << second[1];
}

}  // namespace
}  // namespace tw
