// The games' references to the story (PLOT SWAP's pages, TOBRIK'S JOURNEY's, MATCH MAKER's and the
// printed quiz's scenes and quotations) and the checks that hold the items to them, run through the
// data builder itself on copies of the data sources in which one source is changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/text.h"
#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

// Each case here edits one source through change_source or swap_in_source, builds, and looks for
// the expected text in the builder's messages. The edits stay on disk in the fixture's copy, so a
// test with several cases has to renew that copy between them. Otherwise the fault of an earlier
// case would still be there in the next build.
class StoryReferences : public testing::DataBuilderTest {
 protected:
  // Exchanges the first `a` and the first `b` of the source `file` (under data/): how two cards,
  // answers or lines are swapped. False when the source does not hold both.
  bool swap_in_source(const std::string& file, const std::string& a, const std::string& b) const {
    // Both positions are taken from the unchanged text, and both are the first occurrence. A text
    // that stands several times in the file is therefore exchanged only where it first appears,
    // and a case must choose texts whose first occurrence is the one its message is about.
    const std::string text = read_file(source() / file);
    const std::size_t at_a = text.find(a);
    const std::size_t at_b = text.find(b);
    // Nothing has been written yet, so a failed search leaves the source as it was, and the
    // caller's ASSERT_TRUE reports that the delivered data no longer holds the texts.
    if (at_a == std::string::npos || at_b == std::string::npos) return false;
    // The splice below works from left to right, so the texts are put in file order first; a case
    // may then give its two texts in either order.
    const bool a_first = at_a < at_b;
    const std::string& first = a_first ? a : b;
    const std::string& second = a_first ? b : a;
    const std::size_t first_at = std::min(at_a, at_b);
    const std::size_t second_at = std::max(at_a, at_b);
    // With "p A q BB r", a = "BB" and b = "A", first is "A" at 2 and second is "BB" at 6: "p " +
    // "BB" + " q " + "A" + " r" gives "p BB q A r". The texts may differ in length, but they must
    // not overlap, because the length of the middle piece is an unsigned difference that would
    // wrap around.
    write_file(source() / file,
               text.substr(0, first_at) + second +
                   text.substr(first_at + first.size(), second_at - first_at - first.size()) +
                   first + text.substr(second_at + second.size()));
    return true;
  }

  // Builds and expects a failure whose message holds every part of `message`.
  void expect_failure(const std::vector<std::string>& message) const {
    const BuildResult result = build();
    // These checks are EXPECT and not ASSERT, so a build that wrongly succeeds still has its
    // messages compared and printed.
    EXPECT_NE(result.status, 0);
    // The parts are searched for independently, so neither their order nor what stands between
    // them in the messages is checked.
    for (const std::string& part : message)
      EXPECT_NE(result.messages.find(part), std::string::npos) << part << "\n" << result.messages;
  }
};

// `from` has to match the source character for character, column spaces included. `message` needs
// at least one part, because the loops label a case with message.back().
struct Change {
  const char* file;  // under data/
  std::string from;  // what the delivered source says
  std::string to;
  std::vector<std::string> message;  // parts of the builder's message
};

// Unlike a Change, both texts stay in the file and only trade places, so what the builder objects
// to is a card on the wrong pair, not a card that has gone.
struct Swap {
  const char* file;  // under data/
  std::string a, b;  // two texts of the delivered source, exchanged
  std::vector<std::string> message;
};

// The first case puts a whole scene in the wrong order; the others spoil the page or quotation
// column of a single row, or drop a column from it.
TEST_F(StoryReferences, PlotSwapHoldsTheEventsOfAScenePageByPage) {
  const char* advanced = "games/plot_swap/ADVSWAP.DTA.txt";
  // This is a verbatim copy of four neighbouring rows of the source, used as the text to replace,
  // so a change to those rows or their spacing there must be made here too.
  const std::string grells_dog =
      "3 | grells-dog         | p. 46                  | Grell pleads that his dog is no trouble.\n"
      "3 | grells-dog         | [quick-and-clean]      | Vesk agrees that the old dog should be "
      "shot.\n"
      "3 | grells-dog         | [single-shot]          | A single shot sounds out in the dark.\n"
      "3 | grells-dog         | p. 50                  | Stannet puts his luger under his "
      "blanket.\n";
  // The four events of the scene, last first.
  std::vector<std::string> reversed;
  // Each line is cut out with its newline and put at the front, which reverses the order. The text
  // must end in a newline: without one, find gives npos, adding 1 wraps to 0, and the loop would
  // begin again at the start without end.
  for (std::size_t start = 0; start < grells_dog.size();) {
    const std::size_t end = grells_dog.find('\n', start) + 1;
    reversed.insert(reversed.begin(), grells_dog.substr(start, end - start));
    start = end;
  }
  std::string reversed_text;
  for (const std::string& line : reversed) reversed_text += line;
  // In the reversed scene the p. 50 row comes first and the [single-shot] row second. That
  // quotation stands on p. 49, so the second row is already out of order, and it is the one the
  // message names. A row that cites a quotation is thus ordered by the quotation's own page.
  const Change cases[] = {
      {advanced,
       grells_dog,
       reversed_text,
       {"ADVSWAP.DTA.txt:22: 'A single shot sounds out in the dark.' (p. 49, scene grells-dog "
        "(chapter 3, pp. 46-50)) is listed after 'Stannet puts his luger under his blanket.' "
        "(p. 50, scene grells-dog (chapter 3, pp. 46-50)), but the story tells it first"}},
      {advanced,
       "| making-camp        | p. 5 ",
       "| making-camp        | p. 6 ",
       {"ADVSWAP.DTA.txt:9: page 6 is outside scene making-camp (chapter 1, pp. 4-5)"}},
      {advanced,
       "| making-camp        | [both-bundles] ",
       "| making-camp        | [bum-steer] ",
       {"ADVSWAP.DTA.txt:8: [bum-steer] (Dorran, chapter 1, p. 3) stands in scene the-bum-steer "
        "(chapter 1, p. 3), not in scene making-camp (chapter 1, pp. 4-5)"}},
      {advanced,
       "[both-bundles]",
       "[both-bundle]",
       {"ADVSWAP.DTA.txt:8: no quotation [both-bundle] in the quotation bank"}},
      {advanced,
       "| making-camp        | p. 5 ",
       "| making-camp        | page 5 ",
       {"ADVSWAP.DTA.txt:9: 'page 5' is neither a page 'p. N' nor a quotation '[id]'"}},
      {advanced,
       "| making-camp        | p. 5 ",
       "| making-camp        | p. 5x ",
       {"ADVSWAP.DTA.txt:9: page 'p. 5x' is not 'p. N'"}},
      {advanced,
       "1 | making-camp        | p. 5                   | Tobrik watches",
       "1 | making-camp | Tobrik watches",
       {"ADVSWAP.DTA.txt:9: expected 'chapter | scene | page | event'"}},
  };
  for (const Change& c : cases) {
    SCOPED_TRACE(c.message.back());
    TearDown();  // a fresh copy of the sources for each case
    // GoogleTest has already called SetUp before the test body and calls TearDown after it, so
    // tearing down first and then setting up keeps the calls in pairs.
    SetUp();
    // If the text to change is gone from the source, the test stops here with the file and text
    // named, instead of building unchanged data and failing with a misleading message.
    ASSERT_TRUE(change_source(c.file, c.from, c.to)) << c.file << " no longer holds: " << c.from;
    expect_failure(c.message);
  }
}

// Cards that are exchanged come first, then single edits that drop, misspell or add a reference or
// a name, which an exchange cannot express.
TEST_F(StoryReferences, MatchMakerHoldsTheAnsweringCardToTheStory) {
  const char* pairs = "games/match_maker/MatchUp.DTA.txt";
  // An exchange alters two places in the file, but each expected message names just one of them.
  // In the first case the pair on the-bum-steer, a scene of chapter 1, receives 'Chapter 2' and is
  // reported at its own line.
  const Swap swaps[] = {
      {pairs,
       "| Chapter 1",
       "| Chapter 2",
       {"MatchUp.DTA.txt:38: 'Chapter 2', but scene the-bum-steer (chapter 1, p. 3) is in "
        "chapter 1"}},
      {pairs,
       "place: the bunk house",
       "place: the forge",
       {"MatchUp.DTA.txt:45: 'the forge', but scene newcomers (chapter 2, pp. 17-19) happens in "
        "the bunk house and its words do not name forge"}},
      {pairs,
       "Said by Tobrik, who carried the bundles to the river",
       "Said by Tobrik after the fight in the bunk house",
       {"MatchUp.DTA.txt:27: the card 'Said by Tobrik after the fight in the bunk house': names "
        "the place 'bunk house' that scene making-camp (chapter 1, pp. 4-5) does not show (its "
        "place is at the river camp)"}},
      {pairs,
       "Said by Tobrik to the dead puppy",
       "Said by Grell, asking to join the dream",
       {"MatchUp.DTA.txt:30: the words of Tobrik go with 'Said by Tobrik ...'"}},
      {pairs,
       "character: Vesk",
       "character: Quarle",
       {"MatchUp.DTA.txt:19: [from-somewhere] (Vesk, chapter 2, p. 30) does not show Quarle"}},
      {pairs,
       "thing: the luger",
       "thing: the puppy",
       {"MatchUp.DTA.txt:53: the words of [single-shot] (narrator, chapter 3, p. 49) do not name "
        "'puppy'"}},
  };
  for (const Swap& s : swaps) {
    SCOPED_TRACE(s.message.back());
    // The sources are renewed for each exchange, since a second one on top of the first would
    // leave cards of both out of place.
    TearDown();
    SetUp();
    ASSERT_TRUE(swap_in_source(s.file, s.a, s.b)) << s.a << " / " << s.b;
    expect_failure(s.message);
  }
  // Replacing a reference with an empty text leaves the pair without its link to the story. The
  // message then depends on the card: one that names a person asks for the scene that shows them,
  // while the other says only that the pair names none.
  const Change changes[] = {
      {pairs,
       "| [kindness]",
       "",
       {"MatchUp.DTA.txt:23: Stannet is a person of the story; name the scene or [quotation] that "
        "shows them"}},
      {pairs,
       "| last-telling",
       "",
       {"MatchUp.DTA.txt:43: the pair names no scene or [quotation] of the story"}},
      {pairs,
       "Said by Dorran while Ferrit hits Tobrik",
       "Said by Dorran while Ferrit hits Tobrik | the-fight",
       {"MatchUp.DTA.txt:34: a quotation pair stands on its own quotation"}},
      {pairs,
       "place: Tarranda",
       "place: Tarrandia",
       {"MatchUp.DTA.txt:50: 'Tarrandia' is no place of the ranch map or the valley"}},
      {pairs,
       "| newcomers",
       "| new-comers",
       {"MatchUp.DTA.txt:45: scene 'new-comers' is not in the story's timeline"}},
      {pairs,
       "character: Orvelin",
       "character: Orvelin and Grell",
       {"MatchUp.DTA.txt:25: Grell is a person of the story"}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.message.back());
    TearDown();
    SetUp();
    ASSERT_TRUE(change_source(c.file, c.from, c.to)) << c.file << " no longer holds: " << c.from;
    expect_failure(c.message);
  }
}

TEST_F(StoryReferences, ThePrintedQuizHoldsItsAnswersToTheSceneTheyNameOrQuote) {
  const char* quiz = "games/print_quiz/PRNTQUIZ.DTA.txt";
  // Numbers are compared by value whether written in words or digits: 'three hundred and fifty' is
  // read as 350 and refused where the quotation has 340. The very long ones, such as three
  // followed by six hundreds (3,000,000,000,000), exceed a 32-bit integer and must be reported as
  // written, without a wrapped value that might match by chance.
  const Change cases[] = {
      // A number, held to the quotation the answer names.
      {quiz,
       "A: Three hundred and forty, his savings.",
       "A: Three hundred and fifty, his savings.",
       {"PRNTQUIZ.DTA.txt:147: the answer: states the number 'three hundred and fifty' (350) that "
        "[savings] (Grell, chapter 3, p. 53) does not show"}},
      {quiz,
       "eight bunks",
       "six bunks",
       {"PRNTQUIZ.DTA.txt:120: the answer: states the number 'six' (6) that [bunk-house-opening]"}},
      {quiz,
       "A: Three hundred and forty, his savings.",
       "A: 350, his savings.",
       {"PRNTQUIZ.DTA.txt:147: the answer: states the number '350' that [savings]"}},
      {quiz,
       "A: Three hundred and forty, his savings.",
       "A: Three hundred hundred hundred hundred hundred hundred, his savings.",
       {"PRNTQUIZ.DTA.txt:147: the answer: states the number 'three hundred hundred hundred "
        "hundred hundred hundred' (past any number of the book) that [savings]"}},
      {quiz,
       "A: Three hundred and forty, his savings.",
       "A: 340000000000, his savings.",
       {"PRNTQUIZ.DTA.txt:147: the answer: states the number '340000000000' (past any number of "
        "the book)"}},
      // A person, a place, a day.
      {quiz,
       "A: Stannet, with his luger.",
       "A: Vesk, with his luger.",
       {"PRNTQUIZ.DTA.txt:131: the answer: names Vesk that [single-shot] (narrator, chapter 3, "
        "p. 49) does not show"}},
      {quiz,
       "A: In the barn.",
       "A: In the bunk house.",
       {"PRNTQUIZ.DTA.txt:349: the answer: names the place 'bunk house' that scene her-death "
        "(chapter 5, pp. 89-93) does not show (its place is in the barn)"}},
      {quiz,
       "A: On Sunday afternoon.",
       "A: On Saturday afternoon.",
       {"PRNTQUIZ.DTA.txt:226: the answer: names Saturday that [barn-opening] (narrator, chapter "
        "5, p. 81) does not show (it happens on a Sunday)"}},
      // A chapter and a page; a "Who says" answer is held to its quotation's scene.
      {quiz,
       "A: Tobrik, at the end of chapter 2.",
       "A: Tobrik, at the end of chapter 3.",
       {"PRNTQUIZ.DTA.txt:117: the answer: names chapter 3, but scene a-bad-place (chapter 2, "
        "pp. 35-38) is in chapter 2"}},
      {quiz,
       "A: Tobrik, at the end of chapter 2.",
       "A: Tobrik, at the end of chapter 20000000002.",
       {"PRNTQUIZ.DTA.txt:117: the answer: names chapter 20000000002, but scene a-bad-place"}},
      {quiz,
       "A: Dorran, ahead of the hunters.",
       "A: Dorran, ahead of Grell.",
       {"PRNTQUIZ.DTA.txt:278: the answer: names Grell that scene dorran-comes"}},
      {quiz,
       "A: Three hundred and forty, his savings.",
       "A: Three hundred and forty, his savings (p. 54).",
       {"PRNTQUIZ.DTA.txt:147: the answer: names page 54, but [savings] (Grell, chapter 3, p. 53) "
        "stands elsewhere"}},
      // The reference itself.
      {quiz,
       "S: [savings]",
       "S: [saving]",
       {"PRNTQUIZ.DTA.txt:148: no quotation [saving] in the quotation bank"}},
      {quiz,
       "S: [savings]",
       "S: grells-saving",
       {"PRNTQUIZ.DTA.txt:148: scene 'grells-saving' is not in the story's timeline"}},
      {quiz, "S: [savings]", "S:", {"PRNTQUIZ.DTA.txt:148: names no scene or quotation"}},
      {quiz,
       "S: [savings]",
       "S: [savings]\nS: grells-savings",
       {"PRNTQUIZ.DTA.txt:149: an 'S:' line names the scene of the answer above it, once"}},
      {quiz,
       "A: Three hundred and forty, his savings.\nS: [savings]",
       "S: [savings]\nA: Three hundred and forty, his savings.",
       {"PRNTQUIZ.DTA.txt:147: an 'S:' line names the scene of the answer above it, once"}},
  };
  // Some expected parts stop before the end of the builder's sentence; they are searched for as
  // substrings, so the wording after them can change without breaking the case.
  for (const Change& c : cases) {
    SCOPED_TRACE(c.message.back());
    TearDown();
    SetUp();
    ASSERT_TRUE(change_source(c.file, c.from, c.to)) << c.file << " no longer holds: " << c.from;
    expect_failure(c.message);
  }
}

// The changed answer holds 3, 53, one and 340, and only 340 has to be found in the quotation. The
// chapter and page are still true of [savings] (chapter 3, p. 53), so the checks on those
// references do not fail the build either.
TEST_F(StoryReferences, OneAsAPronounAndTheNumbersOfChaptersAndPagesAreNoNumbersToFind) {
  // "the one window" and "chapter 2" state no number that the quotation must hold.
  ASSERT_TRUE(
      change_source("games/print_quiz/PRNTQUIZ.DTA.txt", "A: Three hundred and forty",
                    "A: In chapter three, on p. 53, the one sum of three hundred and forty"));
  const BuildResult result = build();
  EXPECT_EQ(result.status, 0) << result.messages;
  // Status 0 alone would let through a message that does not fail the build, so the output has to
  // be empty as well.
  EXPECT_EQ(result.messages, "");
}

}  // namespace
}  // namespace tw
