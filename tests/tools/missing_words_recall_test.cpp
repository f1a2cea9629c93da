// The data builder refuses a missing-words passage whose gaps a student could score on without
// knowing it: too many names, too many gaps of one first letter, or a gap where another word of
// the passage, with another first letter, names the same thing (words_alike.txt).
#include <gtest/gtest.h>

#include <filesystem>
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
