// The record of answers on disk: kept across runs, folded without loss, set aside whole when
// damaged, and shared by two programs on one home.
#include "games/record/answer_record.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "support/files.h"
#include "support/killed_child.h"

namespace tw::record {
namespace {

namespace fs = std::filesystem;

// Records answers in a fresh home and reopens the record from disk to see what was kept. Recording
// both updates the items in memory and writes to the file; opening reads the file back, folds a
// long run of answers into one line for each item, and sets a damaged file aside under another
// name. The caller passes the day as a number, so the schedules can be worked out exactly. The
// later tests cover an unfinished last line, a write that fails, two processes writing at once and
// a process killed while writing.
Answer answer(const std::string& item, Grade grade, int chapter = 1) {
  return {"quotation_quiz", item, grade, chapter, std::nullopt};
}

// An item that is missing makes at() throw, so the test fails instead of reading an empty item.
// The result refers into the record: where a test passes a temporary record, it must use the field
// within the same expression.
const ItemRecord& item_of(const AnswerRecord& record, const std::string& game,
                          const std::string& item) {
  return record.items().at(ItemKey{game, item});
}

class AnswerRecordTest : public ::testing::Test {
 protected:
  // Must stay declared before files, which is built from it. GoogleTest makes a new fixture for
  // each test, so no test sees another's record.
  fs::path home = tw::testing::fresh_test_directory();
  FileSystem files{home};
  std::string record_text() { return tw::testing::read_file(home / record_file_name); }
};

TEST_F(AnswerRecordTest, AnswersOfTwoRunsAreBothCountedAndScheduledAsTheirGradesSay) {
  AnswerRecord first = AnswerRecord::open(files).record;
  first.record(files, answer("let-go", Grade::good), 20000);
  first.record(files, answer("bad-place", Grade::again, 2), 20000);

  AnswerRecord second = AnswerRecord::open(files).record;
  ASSERT_EQ(second.items().size(), 2u);
  second.record(files, answer("let-go", Grade::hard), 20003);

  const AnswerRecord third = AnswerRecord::open(files).record;
  const ItemRecord& let_go = item_of(third, "quotation_quiz", "let-go");
  EXPECT_EQ(let_go.answers, 2);
  // Hard still counts as right; only the again grade of the other item leaves its count at 0.
  EXPECT_EQ(let_go.right, 2);
  EXPECT_EQ(let_go.first_day, 20000);
  EXPECT_EQ(let_go.last_day, 20003);
  const MemorySchedule schedule;
  // Repeats the two answers by hand: the first with no earlier state, the second 20003 - 20000 = 3
  // days later. The record must carry the memory state through the file to match it.
  const MemoryState expected =
      schedule.next_state(schedule.next_state(std::nullopt, 0, Grade::good), 3, Grade::hard);
  EXPECT_DOUBLE_EQ(let_go.memory.stability_days, expected.stability_days);
  EXPECT_DOUBLE_EQ(let_go.memory.difficulty, expected.difficulty);
  EXPECT_EQ(let_go.due_day, 20003 + schedule.interval_days(expected.stability_days));
  const ItemRecord& bad_place = item_of(third, "quotation_quiz", "bad-place");
  EXPECT_EQ(bad_place.right, 0);
  EXPECT_EQ(bad_place.chapter, 2);
}

TEST_F(AnswerRecordTest, TheExamDateBringsEveryItemRoundBeforeIt) {
  AnswerRecord record = AnswerRecord::open(files).record;
  for (int day = 0; day < 6; ++day)
    record.record(files, answer("secure", Grade::good), 20000 + day * 30);
  // The sixth and last answer falls on day 20150.
  const std::int64_t last = 20000 + 5 * 30;
  // Without an exam date the item must be due after day 20170, or the cap at 20160 checked below
  // would prove nothing.
  ASSERT_GT(item_of(record, "quotation_quiz", "secure").due_day, last + 20);
  // The cap holds for what was folded before the exam date was set, and never falls before the
  // day after the last answer.
  EXPECT_EQ(
      item_of(AnswerRecord::open(files, last + 10).record, "quotation_quiz", "secure").due_day,
      last + 10);
  EXPECT_EQ(item_of(AnswerRecord::open(files, last).record, "quotation_quiz", "secure").due_day,
            last + 1);
}

TEST_F(AnswerRecordTest, ManyAnswersAreFoldedIntoTheirItemsWithNothingLost) {
  AnswerRecord record = AnswerRecord::open(files).record;
  // Spreads the answers over three items, with every fourth one wrong and the score rising with n,
  // so the last answer carries the best score.
  for (int n = 0; n < answers_before_folding + 40; ++n)
    record.record(
        files,
        {"plot_swap", "level-" + std::to_string(n % 3), n % 4 ? Grade::good : Grade::again, 0, n},
        20000 + n / 10);
  const std::string before = record.folded_text();
  const AnswerRecord reopened = AnswerRecord::open(files).record;
  EXPECT_EQ(reopened.folded_text(), before);
  // The file holds the items folded once the answers grew many, and the answers given since.
  int item_lines = 0, answer_lines = 0;
  std::istringstream lines(record_text());
  for (std::string line; std::getline(lines, line);) {
    // rfind from position 0 tests only the start of the line, and the comparison adds 1 or 0.
    item_lines += line.rfind("I\t", 0) == 0;
    answer_lines += line.rfind("A\t", 0) == 0;
  }
  EXPECT_EQ(item_lines, 3);
  // Answers up to the folding threshold must be gone from the file, which leaves at most the 40
  // given after it.
  EXPECT_LE(answer_lines, 40);
  // The last n is answers_before_folding + 39. It belongs to level-2 only while
  // answers_before_folding leaves remainder 2 when divided by 3, so changing that constant may
  // mean naming another level here.
  EXPECT_EQ(item_of(reopened, "plot_swap", "level-2").best_score, answers_before_folding + 39);
  // Opening once more must not count the folded answers again.
  EXPECT_EQ(AnswerRecord::open(files).record.folded_text(), before);
}

// The reason is a piece of the notice, so a case may give just its beginning.
struct DamagedCase {
  const char* name;
  std::string text;
  const char* reason;
};

TEST_F(AnswerRecordTest, ADamagedRecordIsSetAsideWholeAndANewOneStarts) {
  const std::string answer_line = "A\t20000\tquotation_quiz\tlet-go\t3\t1\t-\n";
  // One bad line condemns the whole file, even after a good line as in the grade case. The binary
  // case gives its length, 7, because the text would otherwise end at the first zero byte, and
  // splits its literal so that the E is not read as part of the hex escape.
  const std::vector<DamagedCase> cases = {
      {"not a record", "some notes a student saved here\n", "line 1: not an item or an answer"},
      {"a grade of 5", answer_line + "A\t20000\tquotation_quiz\tlet-go\t5\t1\t-\n",
       "line 2: not a number in its range: \"5\""},
      {"a day before 1970", "A\t-4\tquotation_quiz\tlet-go\t3\t1\t-\n", "line 1: not a number"},
      {"a field missing", "A\t20000\tquotation_quiz\tlet-go\t3\t1\n", "line 1: not an item"},
      {"right above answers", "I\tq\tx\t1\t20000\t20000\t2.3\t5\t20002\t1\t2\t-\n",
       "line 1: not a number in its range: \"2\""},
      {"an item twice",
       "I\tq\tx\t1\t20000\t20000\t2.3\t5\t20002\t1\t1\t-\nI\tq\tx\t1\t20000\t20000\t2."
       "3\t5\t20002\t1\t1\t-\n",
       "line 2: an item twice"},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\0\0\n",
                   7),
       "line 1:"},
  };
  int set_aside = 0;
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    tw::testing::write_file(home / record_file_name, c.text);
    const AnswerRecord::Opened opened = AnswerRecord::open(files);
    EXPECT_NE(opened.damaged_notice.find(c.reason), std::string::npos) << opened.damaged_notice;
    EXPECT_TRUE(opened.record.items().empty());
    ++set_aside;
    // Earlier damaged files are not overwritten: the first takes the plain name, the second the
    // name with ".2", the third ".3".
    const std::string kept =
        set_aside == 1 ? std::string(damaged_record_name)
                       : std::string(damaged_record_name) + "." + std::to_string(set_aside);
    EXPECT_NE(opened.damaged_notice.find(kept), std::string::npos) << opened.damaged_notice;
    EXPECT_EQ(tw::testing::read_file(home / kept), c.text);
    // Opening moves the damaged file away and writes no new one in its place.
    EXPECT_FALSE(fs::exists(home / record_file_name));
  }
}

TEST_F(AnswerRecordTest, ALastLineLeftUnfinishedIsNotCountedAndTheNextAnswerCutsItOff) {
  AnswerRecord record = AnswerRecord::open(files).record;
  record.record(files, answer("let-go", Grade::good), 20000);
  // Stands for a write cut off midway: the line has no newline at its end.
  tw::testing::write_file(home / record_file_name, record_text() + "A\t20001\tquotation_qu");
  AnswerRecord::Opened opened = AnswerRecord::open(files);
  EXPECT_TRUE(opened.damaged_notice.empty());
  EXPECT_EQ(item_of(opened.record, "quotation_quiz", "let-go").answers, 1);
  opened.record.record(files, answer("let-go", Grade::good), 20002);
  // The tail must be cut off, not closed with a newline, since it would then be a complete but
  // unreadable line and the next opening would find damage.
  EXPECT_EQ(record_text().find("quotation_qu\n"), std::string::npos);
  EXPECT_EQ(item_of(AnswerRecord::open(files).record, "quotation_quiz", "let-go").answers, 2);
}

TEST_F(AnswerRecordTest, AnAnswerThatCannotBeWrittenRaisesItsErrorAndStillCountsThisRun) {
  fs::create_directory(home / record_file_name);  // the record's name taken by a folder
  AnswerRecord record;
  // The item is counted in memory although the write throws, which the next check relies on.
  EXPECT_THROW(record.record(files, answer("let-go", Grade::good), 20000), RuntimeError);
  EXPECT_EQ(item_of(record, "quotation_quiz", "let-go").answers, 1);
}

// Two programs on one home, one of them folding while the other answers: every answer is kept.
TEST_F(AnswerRecordTest, TwoProgramsRecordingAtOnceLoseNoAnswer) {
  // More than the threshold, so one program's answers alone are enough to cause folding.
  constexpr int per_program = answers_before_folding + 100;
  std::vector<pid_t> children;
  for (int program = 0; program < 2; ++program) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child reports through its exit status because its exceptions and test failures would
      // not reach the parent. It leaves by _exit so that it does not go on to run the rest of the
      // tests.
      int status = 0;
      try {
        AnswerRecord record;
        for (int n = 0; n < per_program; ++n) {
          // The program number is part of the item's name, so the two write 14 separate items, 7
          // each.
          record.record(
              files,
              answer("p" + std::to_string(program) + "-" + std::to_string(n % 7), Grade::good),
              20000);
          if (n % 150 == 0) record = AnswerRecord::open(files).record;  // folds when many
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const AnswerRecord record = AnswerRecord::open(files).record;
  int answers = 0;
  for (const auto& [key, item] : record.items()) answers += item.answers;
  // An answer overwritten by the other program's folding would make this sum fall short.
  EXPECT_EQ(answers, 2 * per_program);
}

TEST_F(AnswerRecordTest, AKillWhileRecordingLeavesARecordThatOpens) {
  std::mt19937 random(7);
  // The home is kept between rounds, so each round starts from whatever the last kill left.
  for (int round = 0; round < 20; ++round) {
    tw::testing::run_and_kill_at_random(random, [&] {
      AnswerRecord record = AnswerRecord::open(files).record;
      for (int n = 0; n < 50; ++n)
        record.record(files, answer("k" + std::to_string(n % 5), Grade::good), 20000);
    });
    const AnswerRecord::Opened opened = AnswerRecord::open(files);
    // How many answers were written before the kill is unknown, so only the absence of damage is
    // checked.
    ASSERT_TRUE(opened.damaged_notice.empty()) << opened.damaged_notice;
  }
}

}  // namespace
}  // namespace tw::record
