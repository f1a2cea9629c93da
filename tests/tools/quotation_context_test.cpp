// The quotation quiz's H key shows a quotation's context while the question waits: the data
// builder refuses a context or a quotation that points at any of the four names it offers, by
// name or by a word of theirs (data/games/quotation_quiz/speaker_words.txt), and holds the three
// wrong names to the people there in the quotation's scene (data/story/timeline.txt,
// data/games/quotation_quiz/other_names.txt).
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
      {bank, "context: Late in the afternoon at the river camp",
       "context: Dorran, late in the afternoon at the river camp",
       "the context names its speaker, Dorran", "bum-steer"},
      // A possessive, and any case.
      {bank, "context: Late in the afternoon at the river camp",
       "context: In DORRAN's words, late at the river camp",
       "the context names its speaker, Dorran", "bum-steer"},
      // A speaker's name of several words.
      {bank, "context: The morning after the river camp, the two men",
       "context: The morning after the river camp, the Boss sees that the two men",
       "the context names its speaker, the boss", "grain-wont-wait"},
      // The words of speaker_words.txt, one word or a phrase.
      {bank, "context: On the first morning at the ranch, soon after",
       "context: On the first morning at the ranch, she comes soon after",
       "the context says 'she', a word for its speaker Ferrit's wife", "looking-for-ferrit"},
      {bank, "context: Later the same evening in the bunk house, with the plan",
       "context: Looking for his wife later the same evening in the bunk house, with the plan",
       "the context says 'his wife', a word for its speaker Ferrit", "stand-up"},
      {bank, "context: On Saturday night at the forge, with the others in town, the farm",
       "context: On Saturday night the blacksmith, with the others in town, the farm",
       "the context says 'blacksmith', a word for its speaker Quarle", "shoe-a-horse"},
      // A trait the notes give one man alone points at him as plainly as his trade.
      {bank, "and the newcomers meet them", "and one whom they all respect meets the newcomers",
       "the context says 'respect', a word for its speaker Vesk", "from-somewhere"},
      // A possession, a phrase of the list, in the quotation itself.
      {bank, "text: Somebody's had my gun.", "text: Somebody's had my luger.",
       "the quotation says 'luger', a word for its speaker Stannet", "my-luger"},
      {bank, "text: I got money put by.", "text: I got my savings.",
       "the quotation says 'savings', a word for its speaker Grell", "savings"},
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

// Only whole words count, and only those of the four names offered: a context may name the others.
TEST_F(QuotationContexts, WordsInsideOtherWordsAndOtherPeoplesNamesPass) {
  const ContextChange cases[] = {
      {"quotations.txt", "context: On the first morning at the ranch, soon after",
       "context: On the first morning at the ranch, a shepherd's daughter comes soon after", "",
       nullptr},
      {"quotations.txt", "context: Late in the afternoon at the river camp",
       "context: Grell and Vesk's future, late in the afternoon at the river camp", "", nullptr},
  };
  for (const ContextChange& c : cases) {
    SCOPED_TRACE(c.to);
    SetUp();
    change(c.file, c.from, c.to);
    const testing::BuildResult result = build();
    EXPECT_EQ(result.status, 0) << result.messages;
  }
}

struct BrokenItem {
  const char* file;  // under data/, where `from` is replaced once by `to`
  const char* from;
  const char* to;
  const char* at_file;  // the file the message names, under data/
  const char* at;       // what stands on the line the message names
  const char* message;  // what follows "file:line" in the message
  const char* more;     // a later part of the message, or nullptr
};

// Each wrong name that the screen rules out, or that stands for someone there without need, fails
// the build at its line of other_names.txt.
TEST_F(QuotationContexts, AWrongNameThatTheScreenRulesOutFailsTheBuild) {
  const char* names = "games/quotation_quiz/other_names.txt";
  const char* bank = "quotations.txt";
  const BrokenItem cases[] = {
      // The line itself.
      {names, "bum-steer: Tobrik,", "bum-steer: Dorran,", names,
       "bum-steer:", " [bum-steer]: 'Dorran' is the speaker", nullptr},
      {names, "bum-steer: Tobrik,", "bum-steer: Orvelin,", names,
       "bum-steer:", " [bum-steer]: 'Orvelin' is no speaker of the quotation bank", nullptr},
      {names, "kindness: Tobrik, Dorran, Vesk", "kindness: Tobrik, Vesk, Vesk", names,
       "kindness:", " [kindness]: 'Vesk' is offered twice", nullptr},
      {names, "kindness: Tobrik, Dorran, Vesk", "kindness: Tobrik, Vesk", names,
       "kindness:", " [kindness]: needs three wrong names", nullptr},
      {names, "bum-steer: Tobrik, Stannet", "Bum steer Tobrik, Stannet", names, "Bum steer",
       ": expected 'id: name, name, name', 'spoken to: name, ...' or 'NAME not there: reason'",
       nullptr},
      // Someone not in the scene.
      {names, "kindness: Tobrik, Dorran, Vesk", "kindness: Tobrik, Dorran, Quarle", names,
       "kindness:",
       " [kindness]: 'Quarle' is not there in scene grells-dog (chapter 3, pp. 46-50); offer "
       "someone there, or give the reason on a line 'Quarle not there: ...'",
       nullptr},
      {names, "quick-and-clean: Tobrik, Dorran, the boss\n",
       "quick-and-clean: Tobrik, Quarle, the boss\nQuarle not there: lives alone\n", names,
       "quick-and-clean:",
       " [quick-and-clean]: Dorran is there in scene grells-dog (chapter 3, pp. 46-50) and can be "
       "offered before 'Quarle', who is not",
       nullptr},
      {names, "kindness: Tobrik, Dorran, Vesk\n",
       "kindness: Tobrik, Dorran, Vesk\nDorran not there: was he?\n", names, "Dorran not there",
       ": Dorran is there in scene grells-dog (chapter 3, pp. 46-50); no reason is needed",
       nullptr},
      {names, "bum-steer: Tobrik, Stannet, Quarle\n",
       "bum-steer: Tobrik, Stannet, Quarle\nVesk not there: he drives\n", names, "Vesk not there",
       ": Vesk is not a wrong name of [bum-steer]", nullptr},
      {names, "Stannet not there: a ranch hand, blunt", "Stannet not there:\nx: blunt", names,
       "Stannet not there:",
       ": 'Stannet not there:' needs the reason why Stannet could have said the words", nullptr},
      {names, "Stannet not there: a ranch hand", "Stannet not there: one\nStannet not there: two",
       names, "Stannet not there: two", ": a second reason for Stannet (first ", nullptr},
      {names, "# ---- Chapter 1", "Vesk not there: no quotation above\n# ---- Chapter 1", names,
       "Vesk not there: no quotation above",
       ": 'Vesk not there:' belongs under a line 'id: name, name, name'", nullptr},
      // Who the words speak to.
      {names, "gentle-hands: Dorran, Grell, Stannet\nspoken to: Tobrik",
       "gentle-hands: Dorran, Grell, Stannet\nspoken to: Tobrik, Dorran", names, "gentle-hands:",
       " [gentle-hands]: 'Dorran' is spoken to, so cannot have said the words", nullptr},
      {names, "gentle-hands: Dorran, Grell, Stannet\nspoken to: Tobrik",
       "gentle-hands: Dorran, Grell, Stannet\nspoken to: Tobrik, Quarle", names, "gentle-hands:",
       " [gentle-hands]: Quarle is spoken to, but is not there in scene the-puppy", nullptr},
      {names, "so-careful: Vesk, Grell, Stannet\nspoken to: Dorran",
       "so-careful: Vesk, Grell, Stannet\nspoken to: Tobrik", names,
       "so-careful:", " [so-careful]: the speaker Tobrik is spoken to", nullptr},
      // A context or a quotation that names or points at a wrong name rules it out.
      {bank, "context: On the first evening in the bunk house, once it is agreed",
       "context: On the first evening in the bunk house, once Vesk has agreed", names,
       "wont-feel-nothing:", " [wont-feel-nothing]: the context (",
       "[wont-feel-nothing]) names Vesk, and so rules out the wrong name 'Vesk'"},
      {bank, "context: Later the same evening in the bunk house, with the plan",
       "context: Later the same evening in the bunk house, with the jerkline skinner's plan", names,
       "stand-up:", " [stand-up]: the context (", "[stand-up]) says 'jerkline', a word for Vesk ("},
      {bank, "context: On the first evening in the bunk house, with the lamp lit",
       "context: On the first evening in the bunk house, his old dog asleep, with the lamp lit",
       names, "so-careful:", " [so-careful]: the context (",
       "[so-careful]) says 'his old dog', a word for Grell"},
      {bank, "text: Get the guns.", "text: Get the guns, Dorran.", names,
       "get-the-guns:", " [get-the-guns]: the quotation (",
       "[get-the-guns]) names Dorran, and so rules out the wrong name 'Dorran'"},
      // The scene's people come from the timeline.
      {"story/timeline.txt",
       "| Ferrit's silence                      | Tobrik, Dorran, Grell, Ferrit, Vesk, Stannet",
       "| Ferrit's silence | Tobrik, Dorran, Grell, Ferrit, Vesk", names, "only-held-on:",
       " [only-held-on]: 'Stannet' is not there in scene ferrits-silence (chapter 3, pp. 63-64)",
       nullptr},
  };
  for (const BrokenItem& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    change(c.file, c.from, c.to);
    const std::string place = place_of(c.at_file, read_file(source() / c.at_file), c.at);
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(place + c.message), std::string::npos)
        << place << c.message << "\n"
        << result.messages;
    if (c.more) {
      EXPECT_NE(result.messages.find(c.more), std::string::npos) << c.more << "\n"
                                                                 << result.messages;
    }
  }
}

}  // namespace
}  // namespace tw
