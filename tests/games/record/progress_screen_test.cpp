// YOUR PROGRESS on the delivered data: the review round asks each kind of item as its game does,
// marks it with the answer and its place in the book and records it; with nothing due it says
// when the next item is and offers the least secure; the second page reads the clues again.
#include "games/record/progress_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "games/quotation_quiz/clue_file.h"
#include "games/record/student_record.h"
#include "support/game_harness.h"

namespace tw::record {
namespace {

using testing::GameHarness;

constexpr std::int64_t today = 20822;  // 2027-01-04

struct ProgressHarness {
  GameHarness h;
  StudentRecord student;

  ProgressHarness() {
    h.deliver(
        {"ITEMS.IDX", "quotquiz.dta", "PAGE1.MWD", "BORDATA.DTA", "HANGMAN.DTA", "MatchUp.DTA"},
        {"clues"});
    h.console.set_calendar_origin(today);
  }
  // One item of each kind the round asks, answered wrong `days_ago`.
  void miss_one_of_each(int days_ago) {
    for (const auto& [game, item, chapter] :
         {std::tuple{"quotation_quiz", "bum-steer", 1},
          {"missing_words", "PAGE1.MWD:1", 1},
          {"board", "tobrik-and-dorran-come-from-dunmere-further-north", 1},
          {"hangman", "tobrik", 0}})
      student.record.record(h.console.files(), {game, item, Grade::again, chapter, std::nullopt},
                            today - days_ago);
  }
  const std::string& screen(std::size_t key) { return h.host.snapshots.at(key).text; }
};

bool holds(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST(ReviewRound, AsksEachKindAsItsGameDoesMarksItAndRecordsIt) {
  ProgressHarness p;
  p.miss_one_of_each(1);
  // R; a quotation (A), a word (A), a gap (its first letter), a statement (T): mixed, so that a
  // game or a chapter does not follow itself; each mark passed with a key; the round's end; Esc.
  EXPECT_TRUE(p.h.run([&](Session& s) { show_progress(s, p.student); }, "ra a x t  {Esc}"));
  EXPECT_TRUE(holds(p.screen(0), "4 items are due today")) << p.screen(0);
  EXPECT_TRUE(holds(p.screen(1), "Question 1 of 4: QUOTATION QUIZ")) << p.screen(1);
  EXPECT_TRUE(holds(p.screen(1), "Who said these words?"));
  EXPECT_TRUE(holds(p.screen(1), "D. "));
  EXPECT_TRUE(holds(p.screen(2), "Dorran")) << p.screen(2);
  EXPECT_TRUE(holds(p.screen(2), "Chapter 1, page 3."));
  EXPECT_TRUE(holds(p.screen(3), "Question 2 of 4: LOOK OUT, TOBRIK")) << p.screen(3);
  EXPECT_TRUE(holds(p.screen(3), "Which word is this?"));
  EXPECT_TRUE(holds(p.screen(4), "TOBRIK")) << p.screen(4);
  EXPECT_TRUE(holds(p.screen(5), "Question 3 of 4: MISSING WORDS")) << p.screen(5);
  EXPECT_TRUE(holds(p.screen(5), "_?__?__?_"));
  EXPECT_TRUE(holds(p.screen(6), "the answer is warm")) << p.screen(6);
  EXPECT_TRUE(holds(p.screen(6), "Chapter 1, page 1."));
  EXPECT_TRUE(holds(p.screen(7), "Question 4 of 4: TOBRIK'S JOURNEY")) << p.screen(7);
  EXPECT_TRUE(holds(p.screen(7), "True or False?"));
  EXPECT_TRUE(holds(p.screen(8), " RIGHT: True ")) << p.screen(8);
  EXPECT_TRUE(holds(p.screen(9), "You answered 4 and got")) << p.screen(9);
  for (const auto& [key, item] : p.student.record.items()) EXPECT_EQ(item.answers, 2) << key.item;
  EXPECT_EQ(p.student.record.items().at({"missing_words", "PAGE1.MWD:1"}).right, 0);
  EXPECT_EQ(p.student.record.items()
                .at({"board", "tobrik-and-dorran-come-from-dunmere-further-north"})
                .right,
            1);
}

TEST(ReviewRound, WithNothingDueTheScreenSaysWhenAndOffersTheLeastSecure) {
  ProgressHarness p;
  p.miss_one_of_each(0);
  EXPECT_TRUE(p.h.run([&](Session& s) { show_progress(s, p.student); }, "rl{Esc}{Esc}{Esc}"));
  EXPECT_TRUE(holds(p.screen(0), "Nothing is due today. The next item is due on 2027-01-05."))
      << p.screen(0);
  EXPECT_TRUE(holds(p.screen(0), "L runs a round of the 4 items you are least sure of."));
  EXPECT_TRUE(holds(p.screen(0), "L: REVIEW THE LEAST SECURE"));
  EXPECT_TRUE(holds(p.screen(1), "YOUR PROGRESS")) << p.screen(1);  // R is for a due round only
  EXPECT_TRUE(holds(p.screen(2), "Question 1 of 4")) << p.screen(2);
}

TEST(YourProgress, TheSecondPageListsTheCluesEarnedAndReadsOneAgain) {
  ProgressHarness p;
  quotation_quiz::ClueFile clues = quotation_quiz::read_clue_file(p.h.console.files());
  clues.revealed = 2;
  quotation_quiz::write_clue_file(p.h.console.files(), clues);
  const std::string second = quotation_quiz::unscramble_clue(clues.clues[1]);
  EXPECT_TRUE(p.h.run([&](Session& s) { show_progress(s, p.student); }, "m2 x{Esc}"));
  EXPECT_TRUE(holds(p.screen(1), "Clues earned so far: 2")) << p.screen(1);
  EXPECT_TRUE(holds(p.screen(1), "PLOT SWAP's best (fewest swaps), ever:"));
  EXPECT_TRUE(holds(p.screen(1), "Beginners: not yet won"));
  EXPECT_TRUE(holds(p.screen(2), "CLUE 2")) << p.screen(2);
  EXPECT_TRUE(holds(p.screen(2), second.substr(0, 30))) << p.screen(2);
  EXPECT_TRUE(holds(p.screen(3), "Clues earned so far: 2"));  // back on the second page
  EXPECT_TRUE(holds(p.screen(4), "NOT YET MET")) << p.screen(4);
}

}  // namespace
}  // namespace tw::record
