// The quotation quiz's H key shows a quotation's context while the question waits: the data
// builder refuses a context that gives the speaker away, by name or by a word that points at
// them (data/games/quotation_quiz/speaker_words.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tools/data_builder_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

struct ContextChange {
  const char* file;  // under data/
  const char* from;  // replaced once
  const char* to;
  const char* reason;  // a part of the message
  const char* id;      // the quotation whose line the message names; none: the changed line
};

// "file:line" of the line of `text` that holds `part`.
std::string place_of(const std::string& file, const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return "(not found: " + part + ")";
  const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
  return fs::path(file).filename().string() + ":" + std::to_string(line);
}

class QuotationContexts : public testing::DataBuilderTest {
 protected:
  void change(const char* file, const char* from, const char* to) {
    ASSERT_TRUE(change_source(file, from, to)) << from;
  }
};

TEST_F(QuotationContexts, DeliveredSourcesBuildWithoutAWarning) {
  const testing::BuildResult result = build();
  EXPECT_EQ(result.status, 0) << result.messages;
  EXPECT_EQ(result.messages, "");
}

TEST_F(QuotationContexts, AContextThatGivesItsSpeakerAwayFailsTheBuild) {
  const char* bank = "quotations.txt";
  const char* words = "games/quotation_quiz/speaker_words.txt";
  const ContextChange cases[] = {
      {bank, "context: Late in the afternoon, sitting",
       "context: Dorran, late in the afternoon, sitting", "the context names its speaker, Dorran",
       "bum-steer"},
      // A possessive, and any case.
      {bank, "context: Late in the afternoon, sitting", "context: In DORRAN's words, late, sitting",
       "the context names its speaker, Dorran", "bum-steer"},
      // A speaker's name of several words.
      {bank, "context: The morning after the river camp, the two men",
       "context: The morning after the river camp, the Boss sees that the two men",
       "the context names its speaker, the boss", "grain-wont-wait"},
      // The words of speaker_words.txt, one word or a phrase.
      {bank, "context: On the first day at the ranch, someone looks in",
       "context: On the first day at the ranch, she looks in",
       "the context says 'she', a word for its speaker Ferrit's wife", "looking-for-ferrit"},
      {bank, "context: Later the same evening, while the partners",
       "context: Looking for his wife later the same evening, while the partners",
       "the context says 'his wife', a word for its speaker Ferrit", "stand-up"},
      {bank, "context: On Saturday night at the forge, lonely and warmed",
       "context: On Saturday night the blacksmith, lonely and warmed",
       "the context says 'blacksmith', a word for its speaker Quarle", "shoe-a-horse"},
      // A trait the notes give one man alone points at him as plainly as his trade.
      {bank, "the newcomers are put at their ease",
       "one whom they all respect puts the newcomers at their ease",
       "the context says 'respect', a word for its speaker Vesk", "from-somewhere"},
      // The file of speakers' words itself.
      {words, "Quarle: blacksmith", "Orvelin: blacksmith", "'Orvelin' is no speaker of", nullptr},
      {words, "Quarle: blacksmith", "Tobrik: blacksmith", "'Tobrik' has two lines", nullptr},
      {words, "Quarle: blacksmith, smith", "Quarle: blacksmith, , smith",
       "an empty word for Quarle", nullptr},
      {words, "Quarle: blacksmith", "Quarle blacksmith", "expected 'speaker: word, word, ...'",
       nullptr},
  };
  for (const ContextChange& c : cases) {
    SCOPED_TRACE(c.reason);
    SetUp();
    change(c.file, c.from, c.to);
    const std::string text = read_file(source() / c.file);
    const std::string place =
        c.id ? place_of(c.file, text, std::string("[") + c.id + "]") + " [" + c.id + "]: "
             : place_of(c.file, text, c.to) + ": ";
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(place + c.reason), std::string::npos)
        << place << c.reason << "\n"
        << result.messages;
  }
}

// Only whole words count, and only the speaker's own: a context may name the others in the scene.
TEST_F(QuotationContexts, WordsInsideOtherWordsAndOtherPeoplesNamesPass) {
  const ContextChange cases[] = {
      {"quotations.txt", "context: On the first day at the ranch, someone looks in",
       "context: On the first day at the ranch, a shepherd's daughter looks in", "", nullptr},
      {"quotations.txt", "context: Late in the afternoon, sitting",
       "context: Tobrik and Vesk's future, late in the afternoon, sitting", "", nullptr},
  };
  for (const ContextChange& c : cases) {
    SCOPED_TRACE(c.to);
    SetUp();
    change(c.file, c.from, c.to);
    const testing::BuildResult result = build();
    EXPECT_EQ(result.status, 0) << result.messages;
  }
}

}  // namespace
}  // namespace tw
