// The data builder refuses a missing-words passage whose gaps a student could score on without
// knowing it: too many names, too many gaps of one first letter, a gap where another word of the
// passage, with another first letter, names the same thing (words_alike.txt), a gap whose word
// the screen shows while it is asked, or one that a sentence of the notes fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// A page of one item: each word a gap, at the start of a sentence of its own; then `more`.
std::string page_of(const std::vector<std::string>& gaps, const std::string& more = "") {
  std::string item;
  for (const std::string& word : gaps) item += "[" + word + "] stood there. ";
  return "@page\n" + item + "\n" + more;
}

const std::vector<std::string> eight_letters = {"Ashes",    "Bread", "Cards", "Embers",
                                                "Firewood", "Gates", "Hay",   "Ink"};

struct BrokenPassage {
  std::string text;    // PAGE1.MWD.txt
  const char* reason;  // a part of the message
  int line;            // of PAGE1.MWD.txt, the message names
};

class MissingWordsRecall : public testing::DataBuilderTest {
 protected:
  fs::path passage() const { return source() / "games" / "missing_words" / "PAGE1.MWD.txt"; }
  fs::path alike() const { return source() / "games" / "missing_words" / "words_alike.txt"; }
  // A notes page that a student may read, in place of the game's instructions.
  fs::path notes() const { return source() / "notes" / "MWords.INS.txt"; }
  fs::path topic() const { return source() / "notes" / "TOPIC1.NTS.txt"; }

  // Each passage, in place of PAGE1.MWD, fails the build with its reason at its line.
  void expect_each_refused(std::span<const BrokenPassage> cases) {
    for (const BrokenPassage& c : cases) {
      SCOPED_TRACE(c.reason);
      write_file(passage(), c.text);
      const testing::BuildResult result = build();
      EXPECT_NE(result.status, 0);
      const std::string place =
          "PAGE1.MWD (" + passage().string() + ":" + std::to_string(c.line) + ")";
      EXPECT_NE(result.messages.find(place + ": " + c.reason), std::string::npos)
          << place << ": " << c.reason << "\n"
          << result.messages;
    }
  }
};

// Three more gaps that nothing gives away, so that a fixture passes the limits on letters.
const std::string three_more = "@gap\n[Quills] and [yarrow] and [zinnias] grew.\n";

struct GivenAway {
  const char* name;
  std::string passage;     // PAGE1.MWD.txt
  std::string notes_text;  // MWords.INS.txt, after a page and its heading; none when empty
  std::string topic_text;  // TOPIC1.NTS.txt, after its heading; none when empty
  std::string gap;         // the place the message names, "page N (<passage>:L)"
  std::string reason;      // what it says gives the gap away; <passage>, <notes> and <topic>
                           // stand for the paths of the three sources
};

TEST_F(MissingWordsRecall, DeliveredPassagesBuildWithoutAWarning) {
  const testing::BuildResult result = build();
  EXPECT_EQ(result.status, 0) << result.messages;
  EXPECT_EQ(result.messages, "");
}

TEST_F(MissingWordsRecall, GapsAStudentCouldScoreOnWithoutKnowingThePassageFailTheBuild) {
  std::vector<std::string> two_names = eight_letters;
  two_names.insert(two_names.end(), {"Tobrik", "Dorran"});  // 2 of 10: a quarter holds 2
  std::vector<std::string> three_names = two_names;
  three_names.insert(three_names.begin() + 4, "Vesk");  // 3 of 11
  std::vector<std::string> four_a = {
      "Ashes",  "Apples",   "Acorns", "Bread", "Cards",
      "Embers", "Firewood", "Gates",  "Hay",   "Axes"};  // 4 of 10 start with A
  const BrokenPassage cases[] = {
      {page_of(three_names), "'Dorran' is the 3rd name among the passage's 11 gaps", 2},
      // A name is any word the text writes with a capital inside a sentence.
      {page_of({"Tobrik", "Ashes", "Harl", "Bread", "Cards"}, "@page\nThey saw old Harl there.\n"),
       "'Harl' is the 2nd name among the passage's 5 gaps", 2},
      {page_of(four_a), "'Axes' is the 4th of the passage's 10 gaps to start with A", 2},
      // The stream of the passage fits the creek's gap as well.
      {page_of({"Creek", "Ashes", "Bread", "Dust"}, "@gap\nThe stream ran.\n"),
       "'Creek', where 'stream' of the same passage fits as well", 2},
      // In any of its forms.
      {page_of({"Ashes", "Bread", "Cards", "Voices"}, "@page\nMen were calling.\n"),
       "'Voices', where 'calling' of the same passage fits as well", 2},
      // Wherever the word alike stands in the passage, another page too.
      {page_of({"Ashes", "Bread", "Cards", "Puppy"}, "@page\nThe dog slept.\n"),
       "'Puppy', where 'dog' of the same passage fits as well", 2},
      // A gap's word alike can be another gap's.
      {"@page\nThe hay.\n@gap\n" +
           page_of({"Ashes", "Cards", "Embers", "Barn", "Stable"}).substr(6),
       "'Barn', where 'stable' of the same passage fits as well", 4},
  };
  expect_each_refused(cases);
}

TEST_F(MissingWordsRecall, GapsWithinTheLimitsAndWordsAlikeOfTheSameLetterPass) {
  std::vector<std::string> two_names = eight_letters;
  two_names.insert(two_names.end(), {"Tobrik", "Dorran"});
  const std::string cases[] = {
      page_of(two_names),  // names a quarter of the gaps
      page_of({"Ashes", "Apples", "Bread", "Cards", "Embers", "Firewood"}),  // a third with A
      page_of({"Dark", "Ashes", "Bread", "Cards"}, "@gap\nAt dusk.\n"),      // dusk types D too
      // A gap's word in small letters inside a sentence is no name.
      page_of({"Ashes", "Bread"}, "@gap\nThe [cards] and the [embers] lay there.\n"),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    write_file(passage(), text);
    const testing::BuildResult result = build();
    EXPECT_EQ(result.status, 0) << result.messages;
  }
}

TEST_F(MissingWordsRecall, AGapThatTheScreenOrTheNotesFillFailsTheBuildNamingWhatFillsIt) {
  const GivenAway cases[] = {
      {"a quotation printed with it, after it on its page",
       "@page\nThe [rise] was long.\n@gap\n{say:bum-steer}\n" + three_more, "", "",
       "page 1 (<passage>:2)",
       "'rise' is on the screen while it is asked: 'rise' on page 1 "
       "(<passage>:4)"},
      {"another form of it on the page before",
       "@page\nThe hens scratched.\n@page\nA [hen] sat.\n" + three_more, "", "",
       "page 2 (<passage>:4)",
       "'hen' is on the screen while it is asked: 'hens' on page 1 "
       "(<passage>:2)"},
      {"a gap filled before it on its page", "@page\nThe [crusts] and the [crusts].\n" + three_more,
       "", "", "page 1 (<passage>:2)",
       "'crusts' is on the screen while it is asked: 'crusts' on page 1 (<passage>:2)"},
      {"the passage's title", "@page\nThe [river] was low.\n" + three_more, "", "",
       "page 1 (<passage>:2)",
       "'river' is on the screen while it is asked: 'river' in the title 'VELLING RIVER'"},
      {"a notes sentence holding it beside a word around it",
       "@page\nA [wren] sang in the brush.\n" + three_more, "A wren sang by the river.", "",
       "page 1 (<passage>:2)",
       "'wren' stands with 'sang' of the words around it in MWords.INS page 1 (<notes>:3): \"A "
       "wren "
       "sang by the river.\"; a student fills the gap from the notes"},
      {"in other forms, five words away",
       "@page\nThe [wrens] were all out there, singing.\n" + three_more,
       "The heron went. A wren was singing. It was late.", "", "page 1 (<passage>:2)",
       "'wrens' stands with 'singing' of the words around it in MWords.INS page 1 (<notes>:3): \"A "
       "wren was singing.\""},
      {"the rows of a list point, read as one", "@page\nA [wren] sang in the brush.\n" + three_more,
       "- A wren, " + testing::repeat("and then another bird, ", 3) + "sang.", "",
       "page 1 (<passage>:2)",
       "'wren' stands with 'sang' of the words around it in MWords.INS "
       "page 1 (<notes>:3)"},
      {"an essay topic", "@page\nA [wren] sang in the brush.\n" + three_more, "",
       "A wren sang by the river.", "page 1 (<passage>:2)",
       "'wren' stands with 'sang' of the words around it in TOPIC1.NTS (<topic>:2)"},
  };
  const std::string notes_file = read_file(notes());
  const std::string topic_file = read_file(topic());
  for (const GivenAway& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(passage(), c.passage);
    write_file(notes(),
               c.notes_text.empty() ? notes_file : "@page\n* Notes\n" + c.notes_text + "\n");
    write_file(topic(), c.topic_text.empty() ? topic_file : "* TOPIC\n" + c.topic_text + "\n");
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    std::string message = "PAGE1.MWD " + c.gap + ": " + c.reason;
    for (const auto& [token, path] : {std::pair{std::string("<passage>"), passage()},
                                      {"<notes>", notes()},
                                      {"<topic>", topic()}})
      for (std::size_t at = message.find(token); at != std::string::npos;
           at = message.find(token, at + path.string().size()))
        message.replace(at, token.size(), path.string());
    EXPECT_NE(result.messages.find(message), std::string::npos) << message << "\n"
                                                                << result.messages;
  }
}

TEST_F(MissingWordsRecall, WhatTheStudentCannotSeeOrReadThereDoesNotFillAGap) {
  struct Case {
    const char* name;
    std::string passage;
    std::string notes_text;
  };
  const Case cases[] = {
      {"the word on a later page", "@page\nThe [crusts] lay.\n@page\nThe crusts.\n" + three_more,
       ""},
      {"a word around it in another sentence of the passage",
       "@page\nA [wren] flew. It sang.\n" + three_more, "A wren sang by the river."},
      {"a word around it six words away",
       "@page\nA [wren] was on the big rock, sang.\n" + three_more, "A wren sang."},
      {"only small words in common", "@page\nThe [wren] was in it.\n" + three_more,
       "The wren was in it."},
      {"another sentence of the notes", "@page\nA [wren] sang.\n" + three_more,
       "A wren flew. It sang."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(passage(), c.passage);
    if (!c.notes_text.empty()) write_file(notes(), "@page\n* Notes\n" + c.notes_text + "\n");
    const testing::BuildResult result = build();
    EXPECT_EQ(result.status, 0) << result.messages;
  }
}

TEST_F(MissingWordsRecall, ANameInSmallLettersOrOneNameTooManyByItsCapitalFailsTheBuild) {
  const BrokenPassage cases[] = {
      {"@page\nThey met [harl] there.\n" + three_more + "@page\nThey saw old Harl there.\n",
       "'harl' is a name, written with a capital elsewhere; give it its capital", 2},
      // A capital inside a sentence makes a gap a name: here the second of four.
      {"@page\nIn [April] and [May] [quills] and [yarrow] grew.\n",
       "'May' is the 2nd name among the passage's 4 gaps", 2},
  };
  expect_each_refused(cases);
}

TEST_F(MissingWordsRecall, ABrokenListOfWordsAlikeFailsTheBuild) {
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"# a fixture\nriver\n",
       "words_alike.txt:2: one word alone; a line lists two or more words for one thing"},
      {"river, water, river\n", "words_alike.txt:1: 'river' is listed twice"},
      {"river, big water\n", "words_alike.txt:1: 'big water' is not one word of letters"},
      {"river, wat3r\n", "words_alike.txt:1: 'wat3r' is not one word of letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    write_file(alike(), c.text);
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
  }
}

}  // namespace
}  // namespace tw
