// The quiz played through its menu by a player that reads the screen: counting, the answer keys,
// right and wrong answers, the status line, the score screen and its qualification test.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/game_services.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quotation_quiz_record.h"
#include "quiz_fixture.h"
#include "toolkit/items.h"

namespace tw::quotation_quiz {
namespace {

using testing::QuizHarness;
using testing::shows;

// The score screen's three counts as the player saw them last.
struct Score {
  // Each holds 30 raw screen columns, label and padding included.
  std::string attempted, correct, percentage;
};

// Searches backwards, so that after several quizzes the latest score counts. If no score screen
// was seen the three texts are empty, and seen_counts gives "||", which equals no expected text.
Score last_score(const QuizHarness& quiz) {
  for (auto it = quiz.host.seen.rbegin(); it != quiz.host.seen.rend(); ++it)
    if (shows(it->row(7), "<< SCORE >>"))
      return {it->text_at(9, 20, 30), it->text_at(12, 20, 30), it->text_at(15, 20, 30)};
  return {};
}

std::string seen_counts(const QuizHarness& quiz) {
  const Score s = last_score(quiz);
  // Drops blanks at both ends and folds each run of them into one, so the padding of the numbers
  // does not matter: "Questions Attempted :  0 " becomes "Questions Attempted : 0".
  auto squeeze = [](std::string text) {
    std::string out;
    for (char c : text)
      if (!(c == ' ' && (out.empty() || out.back() == ' '))) out.push_back(c);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  return squeeze(s.attempted) + "|" + squeeze(s.correct) + "|" + squeeze(s.percentage);
}

// Labels, order and bars must match what seen_counts builds from the screen.
std::string squeezed_counts(int attempted, int correct, int percentage) {
  return "Questions Attempted : " + std::to_string(attempted) +
         "|Questions Correct : " + std::to_string(correct) +
         "|Percentage : " + std::to_string(percentage) + " %";
}

struct CountingCase {
  const char* name;
  int quotations;
  std::vector<std::string> plans;
  int attempted, correct, percentage;
};

// A question counts after a right answer or a second wrong one. The percentage is cut, not
// rounded: 2 of 3 is 66.6 and shows 66. With nothing attempted it is 0.
TEST(QuotationQuiz, AnswersAreCountedOnceFinallyAnswered) {
  const CountingCase cases[] = {
      {"wrong then right counts right", 3, {"WR", "E"}, 1, 1, 100},
      {"two wrong count wrong", 3, {"WW", "E"}, 1, 0, 0},
      {"Esc at the second try leaves it uncounted", 3, {"WE"}, 0, 0, 0},
      {"H and a key outside A-D are no answers", 3, {"HZR", "E"}, 1, 1, 100},
      {"Esc after the feedback", 3, {"RE"}, 1, 1, 100},
      {"the last one right ends the quiz", 2, {"R", "WW"}, 2, 1, 50},
      {"every one answered", 3, {"R", "WR", "WW"}, 3, 2, 66},
      {"no quotations: the score at once", 0, {}, 0, 0, 0},
  };
  for (const CountingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuizHarness quiz;
    quiz.write_quotations(testing::fixture_records(c.quotations));
    quiz.host.plans = c.plans;
    // Item 1 needs no Down key, just Enter. Once the list is used up the player types nothing more
    // at the menu, and run() catches the end of the session, so its result is not checked here.
    quiz.host.menu_items = {1};
    quiz.run(quotation_quiz_game);
    EXPECT_EQ(seen_counts(quiz), squeezed_counts(c.attempted, c.correct, c.percentage));
    // At most three questions are answered in these cases, far below the 20 needed for a clue.
    EXPECT_NE(quiz.first_seen(18, "Sorry. No clue this time."), nullptr);
  }
}

TEST(QuotationQuiz, SecondWrongAnswerShowsTheSpeakerBlinking) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(3));
  quiz.host.plans = {"WW"};
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  const auto* shot = quiz.first_seen(3, "Oops...");
  ASSERT_NE(shot, nullptr);
  const std::string expected = "Oops... Still not correct... The answer was  Right ";
  EXPECT_EQ(shot->text_at(3, 20, expected.size()), expected);
  // The text before the name is 45 characters long and starts at column 20, so column 65 is the
  // first letter of "Right". Bit 7 of an attribute is blinking, bits 4-6 the background, bits 0-3
  // the foreground.
  EXPECT_EQ(shot->attribute(3, 65), 0x80 | (4 << 4) | 0);  // blinking black on red
  EXPECT_EQ(shot->text_at(4, 55, 22), "Any key to continue.  ");
  // Both wrong choices the player pressed (the same one twice) stand reversed: black on grey.
  const int wrong_row = 16 + 2 * (quiz.host.right_positions[0] == 1 ? 1 : 0);
  // The choice at position p stands on row 14 + 2p. The player presses the first wrong name, which
  // is A on row 16 unless the speaker stands there, and then B on row 18.
  EXPECT_EQ(shot->attribute(wrong_row, 30), 0x70);
  EXPECT_EQ(shot->text_at(25, 1, 20), "  SCORE  0  OF  1   ");
}

TEST(QuotationQuiz, TryAgainCoversOnlyTheStartOfTheHelpPrompt) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(3));
  quiz.host.plans = {"WR"};
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  const auto* shot = quiz.first_seen(3, "Sorry. That's not correct.");
  ASSERT_NE(shot, nullptr);
  // The first prompt, "Press H for Help", starts at column 60. "Try again. " fills columns 55 to
  // 65 and so replaces "Press ", while "H for Help" stays in place from column 66.
  EXPECT_EQ(shot->text_at(4, 55, 21), "Try again. H for Help");
  EXPECT_EQ(shot->attribute(3, 20), 0x04);
}

TEST(QuotationQuiz, RightAnswerBlinksAndPraisesByPosition) {
  const char* const praise[] = {"Correct. Well Done", "Yes. Good answer!", "Good! Keep it up.",
                                "Excellent!"};
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(12));
  // Eleven right answers, then Esc at the twelfth question, which therefore has no praise screen.
  quiz.host.plans = std::vector<std::string>(11, "R");
  quiz.host.plans.push_back("E");
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  // The screen at each continue key: the right choice blinking red, the praise on row 3.
  int praised = 0;
  // Indexed by position 1-4; slot 0 takes the 0 that the player records when it finds no right
  // choice.
  std::vector<bool> positions_seen(5, false);
  std::set<std::string> quotations_shown;
  for (const auto& shot : quiz.host.seen) {
    // The capital K matters: after a second wrong answer the prompt reads "Any key".
    if (!shows(shot.row(4), "Any Key to continue.  ")) continue;
    // Works because every answered question is right at the first try, so the nth praise screen
    // belongs to the nth question.
    const int position = quiz.host.right_positions[static_cast<std::size_t>(praised)];
    positions_seen[static_cast<std::size_t>(position)] = true;
    quotations_shown.insert(shot.row(10));
    SCOPED_TRACE(position);
    // Compared over 20 columns with blanks added, so leftovers of a longer text would be noticed.
    EXPECT_EQ(shot.text_at(3, 20, 20),
              (std::string(praise[position - 1]) + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(shot.attribute(14 + 2 * position, 33), 0x84);  // blinking red on black
    ++praised;
  }
  EXPECT_EQ(praised, 11);
  EXPECT_EQ(quotations_shown.size(), 11u) << "a quotation came twice";
  EXPECT_TRUE(positions_seen[4]) << "no speaker was shown as D";
}

TEST(QuotationQuiz, QuestionScreenStatusLineAndHelpPage) {
  QuizHarness quiz;
  quiz.write_quotations(
      {testing::fixture_record(1,
                               "Where and why the words are said, in a context long "
                               "enough to take two lines of the help box.")});
  quiz.host.plans = {"HSZE"};
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  // The keys the player typed: Enter at the menu, then H, a blank on the help page, Ctrl+S, Z, Esc.
  ASSERT_GE(quiz.host.seen.size(), 6u);
  // seen[k] is the screen just before key k was typed, so the effect of a key shows in the next
  // entry: Ctrl+S is typed at seen[3] and OFF stands in seen[4]. The blank that leaves the help
  // page comes from the player itself and uses up no letter of the plan.
  const auto& question = quiz.host.seen[1];
  EXPECT_EQ(question.text_at(3, 8, 67),
            "Press A, B, C, or D to identify the character who said these words.");
  EXPECT_EQ(question.text_at(4, 60, 16), "Press H for Help");
  EXPECT_EQ(question.text_at(10, 15, 50), "These are the words of quotation number 1.        ");
  EXPECT_EQ(question.row(25),
            "  SCORE  0  OF  0        PERCENT:  0 %        SOUND:    ON       ESC TO QUIT    ");
  EXPECT_EQ(question.attribute(25, 1), 0x30);
  // One line of words: boxes to rows 13 and 12.
  EXPECT_EQ(question.text_at(13, 9, 1), "\xC8");
  EXPECT_EQ(question.text_at(12, 10, 1), "\xC8");
  // H: the context box over the question on page 1.
  const auto& help = quiz.host.seen[2];
  EXPECT_EQ(help.visual_page, 1);
  EXPECT_EQ(help.text_at(2, 35, 7), "CONTEXT");
  EXPECT_EQ(help.text_at(3, 16, 20), "Where and why the wo");
  // The context fills rows 3 and 4, which puts the prompt on row 5.
  EXPECT_EQ(help.text_at(5, 30, 22), "Any Key to continue.  ");
  EXPECT_EQ(help.attribute(3, 16), 0x4E);
  // The first choice still shows below the box, so page 1 carries a copy of the question.
  EXPECT_EQ(help.text_at(16, 30, 3), question.text_at(16, 30, 3));
  // Back on page 0; Ctrl+S turned the sound off in place.
  EXPECT_EQ(quiz.host.seen[3].visual_page, 0);
  EXPECT_EQ(quiz.host.seen[4].text_at(25, 57, 3), "OFF");
}

TEST(QuotationQuiz, KeyOutsideTheChoicesBeeps) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(3));
  quiz.host.plans = {"ZZE"};
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  int beeps = 0;
  // The beep is known by its 800 Hz; each of the two Z keys must give exactly one.
  for (double f : quiz.sound.frequencies()) beeps += f == 800;
  EXPECT_EQ(beeps, 2);
}

TEST(QuotationQuiz, AnswerTunesPlayOnlyWithTheSoundOn) {
  struct Case {
    const char* plan;
    bool tunes;
  };
  // A leading S turns the sound off before the answer. Right and wrong answers are both tried,
  // since each has to be silent then.
  for (const Case& c :
       {Case{"RE", true}, Case{"WWE", true}, Case{"SRE", false}, Case{"SWWE", false}}) {
    SCOPED_TRACE(c.plan);
    QuizHarness quiz;
    quiz.write_quotations(testing::fixture_records(3));
    quiz.host.menu_items = {1};
    quiz.host.plans = {c.plan};
    quiz.run(quotation_quiz_game);
    EXPECT_EQ(!quiz.sound.tones.empty(), c.tunes);
  }
}

struct QualifyingCase {
  const char* name;
  int right, wrong;  // answered, in that order, then Esc
  bool qualifies;
};

TEST(QuotationQuiz, TwentyAnsweredAndEightyPercentQualify) {
  // Both conditions must hold: 16 of 20 is exactly 80 %, 15 of 20 is 75 %, and 19 of 19 is one
  // question short despite its 100 %.
  const QualifyingCase cases[] = {
      {"20 asked, 16 right", 16, 4, true},
      {"19 asked, 19 right", 19, 0, false},
      {"20 asked, 15 right", 15, 5, false},
      {"21 asked, 17 right (80.9 %)", 17, 4, true},
  };
  for (const QualifyingCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuizHarness quiz;
    quiz.write_quotations(testing::fixture_records(25));
    // A qualifying player goes on to the clue section, which reads this file and raises its count
    // from 0 to 1.
    quiz.write_clues(0);
    quiz.host.plans.assign(static_cast<std::size_t>(c.right), "R");
    for (int k = 0; k < c.wrong; ++k) quiz.host.plans.push_back("WW");
    quiz.host.plans.push_back("E");
    quiz.host.menu_items = {1};
    quiz.run(quotation_quiz_game);
    EXPECT_EQ(quiz.first_seen(18, "Congratulations! You qualify for a clue.") != nullptr,
              c.qualifies);
    EXPECT_EQ(quiz.first_seen(5, "Here is your first clue:") != nullptr, c.qualifies);
    EXPECT_EQ(read_clue_file(quiz.console.files()).revealed, c.qualifies ? 1 : 0);
  }
}

TEST(QuotationQuiz, EscDuringASecondTryThenANewQuizStartsClear) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(3));
  // A wrong try and Esc; the score screen; the menu; QUIZ again, a wrong try and Esc.
  quiz.host.menu_items = {1, 1};
  // The player numbers questions across both quizzes, so the second plan is for the first question
  // of the second quiz. It forgets the last quotation on other screens, so the same one drawn
  // again still counts as new.
  quiz.host.plans = {"WE", "WE"};
  quiz.run(quotation_quiz_game);
  int first_tries = 0, second_tries = 0, scores = 0;
  for (const auto& shot : quiz.host.seen) {
    first_tries += shows(shot.row(3), "Sorry. That's not correct.");
    second_tries += shows(shot.row(3), "Oops...");
    if (shows(shot.row(7), "<< SCORE >>")) {
      ++scores;
      EXPECT_EQ(shot.text_at(9, 20, 25), "Questions Attempted :  0 ");
    }
  }
  EXPECT_EQ(first_tries, 2);
  // If the second quiz kept the wrong try of the first, its first wrong answer would bring up
  // "Oops..." here.
  EXPECT_EQ(second_tries, 0);
  EXPECT_EQ(scores, 2);
}

}  // namespace
}  // namespace tw::quotation_quiz

namespace tw::quotation_quiz {
namespace {

// Each quotation finally answered is one answer to the record, by its id in the delivered index:
// right at once Good, at the second try or after reading the context Hard, wrong Again; one left
// with Esc is none; a quotation the index does not name is not recorded.
TEST(QuotationQuiz, EachAnswerIsReportedByItsIdWithItsGrade) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(5));
  std::string index = "# Tarnwick items 1\n";
  for (int k = 1; k <= 4; ++k)  // the fifth has no id
    index += "quotation_quiz\tquotquiz.dta:" + std::to_string(k) + "\tquotation-" +
             std::to_string(k) + "\t" + std::to_string(1 + k % 6) + "\t" + std::to_string(k + 1) +
             "\t\n";
  QuizHarness::write_bytes(quiz.data / "ITEMS.IDX", index);
  std::vector<record::Answer> answers;
  quiz.session.services.record_answer = [&](Session&, const record::Answer& answer) {
    answers.push_back(answer);
  };
  quiz.host.plans = {"R", "WR", "WW", "HR", "R", "WE"};
  quiz.host.menu_items = {1};
  quiz.run(quotation_quiz_game);
  std::vector<record::Grade> grades;
  std::set<std::string> ids;
  for (const record::Answer& answer : answers) {
    EXPECT_EQ(answer.game, "quotation_quiz");
    grades.push_back(answer.grade);
    ids.insert(answer.item);
  }
  // Five answered, one of them the quotation without an id, which leaves its grade out.
  const std::vector<record::Grade> all = {record::Grade::good, record::Grade::hard,
                                          record::Grade::again, record::Grade::hard,
                                          record::Grade::good};
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids.count("quotation-5"), 0u);
  // The grades are those of the plan, in order, less the one whose quotation has no id.
  bool matched = false;
  for (std::size_t skipped = 0; skipped < all.size(); ++skipped) {
    std::vector<record::Grade> expected = all;
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(skipped));
    matched = matched || expected == grades;
  }
  EXPECT_TRUE(matched);
}

}  // namespace
}  // namespace tw::quotation_quiz
