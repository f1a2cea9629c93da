// The quotation quiz's delivered data and the builder's checks of it: quotquiz.dta from the
// quotation bank with three wrong names each, and the clue file with its clues checked against
// the ranch map.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "console/files.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quotation_records.h"
#include "quiz_fixture.h"
#include "tools/data_builder_fixture.h"

namespace tw::quotation_quiz {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// The bank's spoken quotations: text -> speaker, as the source spells them.
std::map<std::string, std::string> bank_speakers() {
  std::map<std::string, std::string> out;
  const std::string bank = read_file(fs::path(TARNWICK_SOURCE_DIR) / "data" / "quotations.txt");
  // A speaker holds for the lines after it until the next speaker line, so in the bank the speaker
  // has to stand before its text.
  std::string speaker;
  std::size_t at = 0;
  while (at < bank.size()) {
    // On a last line without a line end, find gives npos; substr then takes the rest of the bank,
    // and `at` moves to the end so that the loop stops.
    const std::size_t end = bank.find('\n', at);
    const std::string line = bank.substr(at, end - at);
    at = end == std::string::npos ? bank.size() : end + 1;
    if (line.rfind("speaker: ", 0) == 0) speaker = line.substr(9);
    // The narrator's passages are left out, as nobody speaks them. The text is the key, so a text
    // found twice would count once.
    if (line.rfind("text: ", 0) == 0 && speaker != "narrator") out[line.substr(6)] = speaker;
  }
  return out;
}

std::string shown(std::string name) {
  // Raises only a first letter from a to z, where capitals lie 32 codes lower: "the boss" becomes
  // "The boss", and a name that already has its capital is left alone.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return name;
}

TEST(QuotationQuizData, DeliveredQuotationsComeFromTheBankWithPlausibleWrongNames) {
  testing::QuizHarness quiz;
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "data" / "quotquiz.dta",
                quiz.data / "quotquiz.dta");
  const std::vector<QuotationRecord> records = read_quotations(quiz.session);
  const auto bank = bank_speakers();
  EXPECT_GE(records.size(), 45u);
  // Each record's text is looked up in the bank below; the equal count is what shows a quotation
  // left out of the delivered file.
  EXPECT_EQ(records.size(), bank.size());  // every spoken quotation
  std::set<std::string> speakers, characters;
  for (const auto& [text, speaker] : bank) characters.insert(shown(speaker));
  std::map<std::string, int> asked_of;
  for (const QuotationRecord& r : records) {
    SCOPED_TRACE(r.quotation);
    // Ends the test before bank.at, which would throw on an unknown text.
    ASSERT_TRUE(bank.count(r.quotation));
    EXPECT_EQ(r.speaker, shown(bank.at(r.quotation)));
    speakers.insert(r.speaker);
    ++asked_of[r.speaker];
    // The set starts with the right answer, so inserting a wrong name fails both when it repeats
    // another and when it is the speaker.
    std::set<std::string> names{r.speaker};
    for (const std::string& other : r.other_names) {
      EXPECT_TRUE(characters.count(other)) << other;
      EXPECT_TRUE(names.insert(other).second) << other;
    }
    EXPECT_FALSE(r.context.empty());
    EXPECT_GE(r.chapter, 1);
    EXPECT_LE(r.chapter, 6);
  }
  // Each character must be the answer at least once; one who was only ever offered as a wrong name
  // could be ruled out by the player.
  EXPECT_EQ(speakers, characters);
  // Enough of each of the thinly quoted speakers for a fair quiz.
  for (const char* speaker : {"Vesk", "Ferrit's wife", "The boss", "Stannet"})
    EXPECT_GE(asked_of[speaker], 3) << speaker;
}

TEST(QuotationQuizData, DeliveredClueFileHoldsTheFiveCluesScrambledAndNoneRevealed) {
  const fs::path delivered = TARNWICK_DELIVERED_DIR;
  const ClueFile file = read_clue_file(FileSystem(delivered));
  EXPECT_EQ(file.revealed, 0);
  const std::string source =
      read_file(fs::path(TARNWICK_SOURCE_DIR) / "data" / "games" / "quotation_quiz" / "clues.txt");
  std::size_t at = 0;
  for (const std::string& scrambled : file.clues) {
    // The search goes on from the previous clue, so the clues are matched in file order. The 7
    // skips the line end and "clue: ", leaving `at` on the first letter of the text.
    at = source.find("\nclue: ", at) + 7;
    const std::string text = source.substr(at, source.find('\n', at) - at);
    EXPECT_EQ(unscramble_clue(scrambled), text);
    // A clue stored as plain text could be read straight out of the file, so being able to
    // unscramble it is not enough.
    EXPECT_NE(scrambled, text);
  }
}

struct SourceChange {
  const char* file;  // under data/
  const char* from;  // replaced once
  std::string to;
  const char* reason;
};

class QuotationQuizBuilder : public testing::DataBuilderTest {
 protected:
  void change(const SourceChange& c) {
    const fs::path path = source() / c.file;
    std::string text = read_file(path);
    // Only the first place where the text occurs is changed. If the sources no longer contain it,
    // the assertion leaves just this helper; the build then runs on unchanged sources and the case
    // fails there as well.
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    write_file(path, text);
  }
};

TEST_F(QuotationQuizBuilder, EachCheckFailsTheBuildWithItsReason) {
  const char* names = "games/quotation_quiz/other_names.txt";
  const char* clues = "games/quotation_quiz/clues.txt";
  const char* bank = "quotations.txt";
  // The table keeps a pointer into this string, so it has to live as long as the table does.
  const std::string clue3 =
      "clue: No man sleeps under that roof: not the hired hands, not the smith, not the owner.";
  // Each change breaks one rule and leaves the rest of the sources as delivered. '+' has code 43
  // and scrambles to 43 - 9 = 34, the double quote; '#' has 35 and becomes 26, the end-of-file
  // mark of DOS text files. The three context words of 30 letters take a line each, one more than
  // the 2 that are shown.
  const SourceChange cases[] = {
      {names, "bum-steer: Tobrik, Stannet, Quarle", "bum-steer: Dorran, Stannet, Quarle",
       "'Dorran' is the speaker"},
      {names, "bum-steer: Tobrik, Stannet, Quarle", "bum-steer: Tobrik, Tobrik, Quarle",
       "offered twice"},
      {names, "bum-steer: Tobrik, Stannet, Quarle", "bum-steer: Tobrik, Nobody, Quarle",
       "'Nobody' is no speaker"},
      {names, "bum-steer: Tobrik, Stannet, Quarle", "bum-steer: Tobrik, Stannet",
       "needs three wrong names"},
      {names, "kindness: Tobrik, Dorran, Vesk\n", "", "[kindness]: no wrong names"},
      {names, "bum-steer:", "river-opening: Tobrik, Vesk, Grell\nbum-steer:",
       "'river-opening' is no spoken"},
      {names, "both-bundles:", "bum-steer: Grell, Vesk, Quarle\nboth-bundles:",
       "'bum-steer' has two lines"},
      {bank, "text: That driver gave us a bum steer.",
       "text: " + std::string(120, 'w') + " That driver gave us a bum steer.",
       "does not fit its box above the choices"},
      {bank,
       "context: Late in the afternoon at the river camp, miles short of the ranch, the bus driver "
       "who set them down is grumbled about.",
       "context: " + std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c'),
       "revision shows 2 lines of the context, which wraps to 3"},
      {bank, "speaker: Dorran\nchapter: 1\npage: 3",
       "speaker: Dorran of the long road\nchapter: 1\npage: 3", "does not fit the answer on row 3"},
      {clues, "clue: Seek it neither", "clue: Seek it in a barn, neither",
       "names the place ('barn')"},
      {clues, "leaves: 3 7", "leaves: 3", "the clue alone gives the place away"},
      {clues, "leaves: 3 5 6 7", "leaves: 5 6 7", "do not leave region 3 alone"},
      {clues, "on the land between them.", "on the land between them + the river.",
       "'+' scrambles to code 34"},
      {clues, "on the land between them.", "on the land between them #5.",
       "'#' scrambles to code 26"},
      {clues, "clue: Seek", "clue: *Seek", "shown in white"},
      {clues, "spot: 146 123", "spot: 146 143", "does not find the treasure"},
      {clues, "spot: 146 123", "spot: 147 123", "not a position of the map cursor"},
      {clues, "spot: 146 123", "spot: 162 105", "is described as region 2"},
      {clues, "place: 3 barn", "place: 3 stable", "never says 'stable'"},
      {clues, clue3.c_str(),
       clue3 + " Look well, look long, and look again, in every corner and every shadow, before "
               "you give up the"
               " search and go back to the quiz for the next clue.",
       "lines of 60; the clue screens hold 9"},
      {clues, "clue: It lies under a roof, not out in the fields or the yard.\nleaves: 1 2 3 4\n",
       "", "needs 5 clues, has 4"},
  };
  for (const SourceChange& c : cases) {
    SCOPED_TRACE(c.reason);
    // The sources have to be as delivered again before each change: several cases look for the
    // same bum-steer line, which the case before has already altered.
    SetUp();
    change(c);
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    // The status alone would also accept a build that failed for some other cause, so the message
    // must name the rule this case breaks.
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
  }
}

}  // namespace
}  // namespace tw::quotation_quiz
