// The data builder's checks of the printed quiz's bank, run on copies of the sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/files.h"
#include "printing/print_quiz_bank.h"
#include "support/text.h"
#include "toolkit/items.h"
#include "tools/data_builder_fixture.h"

namespace tw::testing {
namespace {

// Entries are numbered from 1 and each ends with an empty line, so a case can append its own entry
// directly: questions(19) plus one entry makes 20, the smallest count the build accepts.
std::string questions(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "Q: Question " + std::to_string(i) + "?\nA: Answer " + std::to_string(i) + ".\n\n";
  return text;
}

using testing::repeat;

struct PrintQuizBuilder : DataBuilderTest {
  std::filesystem::path quiz_source() const {
    return source() / "games" / "print_quiz" / "PRNTQUIZ.DTA.txt";
  }
};

TEST_F(PrintQuizBuilder, TheSourceBuildsIntoTheBankWithQuotationsExpanded) {
  write_file(
      quiz_source(),
      "# a comment\n" + questions(19) +
          "Q: Who says {words:bad-place}?\nA: Tobrik, who wants to go\n  back to the river.\n");
  const BuildResult result = build();
  ASSERT_EQ(result.status, 0) << result.messages;
  // The built file is read back through read_quiz_bank, so writer and reader are checked against
  // each other.
  ItemReader reader(read_file(out() / "data" / quiz_bank_file));
  const std::vector<QuizQuestion> bank = read_quiz_bank(reader);
  ASSERT_EQ(bank.size(), 20u);
  EXPECT_EQ(bank[0].question, "Question 1?");
  EXPECT_EQ(bank[0].answer, "Answer 1.");
  // The literal is split after each \xFF because a hex escape takes in all the hex digits that
  // follow it; joined up, the "2" of the chapter would become part of the escape.
  EXPECT_EQ(bank[19].question,
            "Who says 'I don't like it here, Dorran. It's a bad place. Let's go back to the "
            "river.' (chapter\xFF"
            "2, p.\xFF"
            "36)?");
  // The source breaks this answer over two lines; the indented second line is joined to the first
  // with a single blank.
  EXPECT_EQ(bank[19].answer, "Tobrik, who wants to go back to the river.");
  EXPECT_TRUE(reader.at_end());
}

TEST_F(PrintQuizBuilder, EachCheckFailsTheBuildWithItsReason) {
  // "word " is 5 characters, so 12 of them fill a line, and 21 lines are one more than an entry
  // may have.
  const std::string too_long = repeat("word ", 12 * 21);  // 21 lines of 60 columns
  struct Case {
    std::string text;
    const char* reason;  // a part of the message
  };
  // Apart from the two count cases, each text holds at least 20 questions, so the count check
  // passes and the entry at issue is what fails the build.
  const std::vector<Case> cases = {
      {questions(19), "19 questions; the quiz needs 20 to 110"},
      {questions(111), "111 questions; the quiz needs 20 to 110"},
      {questions(19) + "Q: " + too_long + "\nA: Yes.\n", "longer than 20 lines of 60 columns"},
      {questions(19) + "Q: Why?\nA: " + too_long + "\n", "answer: longer than 20 lines"},
      {questions(19) + "Q: Who says {words:bad-place}?\nA: Dorran.\n",
       "the answer does not name Tobrik"},
      {questions(19) + "Q: Who says this?\nA: Dorran.\n", "quotes nothing"},
      {questions(19) + "Q: Who says {words:no-such-words}?\nA: Dorran.\n", "no-such-words"},
      {questions(20) + "Q: Question 3?\nA: Again.\n", "the same question is asked twice"},
      {questions(20) + "Q: Why?\n", "the question has no answer"},
      {questions(20) + "Q: Why?\nQ: How?\nA: So.\n", "the question has no answer"},
      {questions(20) + "A: Stray.\n", "an answer without its question"},
      {"Stray text\n" + questions(20), "text outside a question or answer"},
      {questions(20) + "Q: Why?\nA:\n", "an empty answer"},
      {questions(20) + "Q: Who said \"no\"?\nA: Dorran.\n", "PRNTQUIZ.DTA.txt:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    write_file(quiz_source(), c.text);
    const BuildResult result = build();
    EXPECT_NE(result.status, 0);
    // The status alone would also accept a build that failed for some other reason, so the message
    // has to hold the expected part.
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
  }
}

}  // namespace
}  // namespace tw::testing
