// The record of answers as a student meets it, by key scripts on the built program: answers of
// two runs both counted, F2 from the menus, the review round, --progress and --progress-csv, and a
// week of use in virtual time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;

struct RunResult {
  int status;
  std::string output, errors;
};

RunResult run(const std::string& arguments, const fs::path& dir) {
  const fs::path out = dir / "stdout.txt", errors = dir / "stderr.txt";
  const std::string command = std::string(TARNWICK_BINARY) + " " + arguments + " >'" +
                              out.string() + "' 2>'" + errors.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(errors)};
}

// Into QUOTATION QUIZ from the main menu, ten quotations answered A (each followed by a key to go
// on), then Esc to the score and a key back to the quiz's menu.
const std::string quiz_keys =
    "{Esc}{Down}{Enter}{Down}{Down}{Enter}{Enter}{wait 5}a a a a a a a a a a {Esc} ";

int answer_lines(const std::string& record) {
  int lines = 0;
  for (std::size_t at = record.find("\nA\t"); at != std::string::npos;
       at = record.find("\nA\t", at + 1))
    ++lines;
  return lines;
}

std::string headless(const fs::path& home, const std::string& today, const std::string& keys,
                     const fs::path& dump, int seed = 3) {
  return "--headless --home '" + home.string() + "' --seed " + std::to_string(seed) + " --today " +
         today + " --keys '" + keys + "' --dump '" + dump.string() + "'";
}

TEST(ProgressRun, AnswersOfTwoRunsAreBothCounted) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run(headless(home, "2027-01-04", quiz_keys, dir / "a.txt", 3), dir).status, 0);
  const int first = answer_lines(read_file(home / "ANSWERS.REC"));
  ASSERT_GT(first, 0);
  ASSERT_EQ(run(headless(home, "2027-01-05", quiz_keys, dir / "b.txt", 4), dir).status, 0);
  const std::string record = read_file(home / "ANSWERS.REC");
  EXPECT_GT(answer_lines(record), first);
  EXPECT_NE(record.find("A\t20822\t"), std::string::npos);  // 2027-01-04
  EXPECT_NE(record.find("A\t20823\t"), std::string::npos);  // 2027-01-05

  const RunResult csv = run("--home '" + home.string() + "' --today 2027-01-05 --progress-csv '" +
                                (dir / "items.csv").string() + "'",
                            dir);
  ASSERT_EQ(csv.status, 0) << csv.errors;
  const std::string items = read_file(dir / "items.csv");
  EXPECT_EQ(items.rfind("id,game,chapter,state,due,answers,right\n", 0), 0u);
  // Every answer of both runs is counted in the items' answers.
  int answers = 0;
  for (std::size_t start = items.find('\n') + 1; start < items.size();) {
    const std::size_t end = items.find('\n', start);
    const std::string line = items.substr(start, end - start);
    const std::size_t right_comma = line.rfind(','),
                      answers_comma = line.rfind(',', right_comma - 1);
    answers += std::stoi(line.substr(answers_comma + 1, right_comma - answers_comma - 1));
    start = end + 1;
  }
  EXPECT_EQ(answers, answer_lines(record));
}

TEST(ProgressRun, F2OpensYourProgressFromEveryMenuAndEscGoesBackToIt) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  struct Case {
    const char* menu;
    std::string keys;  // to the menu
  };
  const Case cases[] = {{"main menu", "{Esc}"},
                        {"games menu", "{Esc}{Down}{Enter}"},
                        {"quiz menu", "{Esc}{Down}{Enter}{Down}{Down}{Enter}"},
                        {"a notes menu", "{Esc}{Down}{Down}{Enter}"}};
  for (const Case& c : cases) {
    ASSERT_EQ(run(headless(home, "2027-01-04", c.keys, dir / "menu.txt"), dir).status, 0);
    ASSERT_EQ(run(headless(home, "2027-01-04", c.keys + "{F2}", dir / "f2.txt"), dir).status, 0);
    ASSERT_EQ(run(headless(home, "2027-01-04", c.keys + "{F2}{Esc}", dir / "back.txt"), dir).status,
              0);
    EXPECT_NE(read_file(dir / "f2.txt").find("YOUR PROGRESS"), std::string::npos) << c.menu;
    EXPECT_NE(read_file(dir / "f2.txt").find("NOT YET MET"), std::string::npos) << c.menu;
    EXPECT_EQ(read_file(dir / "back.txt"), read_file(dir / "menu.txt")) << c.menu;
  }
}

TEST(ProgressRun, TheReviewRoundAsksWhatIsDueMarksItAndRecordsIt) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run(headless(home, "2027-01-04", quiz_keys, dir / "a.txt"), dir).status, 0);
  const int before = answer_lines(read_file(home / "ANSWERS.REC"));

  // The next day: F2, R, one answer: marked at once with the right answer and its place.
  ASSERT_EQ(run(headless(home, "2027-01-05", "{Esc}{F2}ra", dir / "marked.txt"), dir).status, 0);
  const std::string marked = read_file(dir / "marked.txt");
  EXPECT_NE(marked.find("REVIEW WHAT IS DUE"), std::string::npos);
  EXPECT_TRUE(marked.find(" RIGHT: ") != std::string::npos ||
              marked.find("NOT RIGHT: the answer is") != std::string::npos)
      << marked;
  EXPECT_NE(marked.find("Chapter "), std::string::npos);
  EXPECT_EQ(answer_lines(read_file(home / "ANSWERS.REC")), before + 1);

  // F9 reads the question aloud: what it asks and the four names.
  ASSERT_EQ(run(headless(home, "2027-01-05", "{Esc}{F2}r{F9}{wait 30}", dir / "read.txt") +
                    " --speech-log '" + (dir / "speech.txt").string() + "'",
                dir)
                .status,
            0);
  const std::string spoken = read_file(dir / "speech.txt");
  EXPECT_NE(spoken.find("Who said these words?"), std::string::npos) << spoken;
  EXPECT_NE(spoken.find("D. "), std::string::npos) << spoken;
  EXPECT_EQ(answer_lines(read_file(home / "ANSWERS.REC")), before + 1);

  // Two more answered, then Esc stops the round: its end says how it went, both are recorded.
  ASSERT_EQ(run(headless(home, "2027-01-06", "{Esc}{F2}ra a {Esc}", dir / "round.txt"), dir).status,
            0);
  EXPECT_NE(read_file(dir / "round.txt").find("You answered 2 and got"), std::string::npos)
      << read_file(dir / "round.txt");
  EXPECT_EQ(answer_lines(read_file(home / "ANSWERS.REC")), before + 3);
}

TEST(ProgressRun, ProgressPrintsTheSummaryAndBadSettingsAreClearErrors) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run(headless(home, "2027-01-04", quiz_keys, dir / "a.txt"), dir).status, 0);
  const RunResult summary =
      run("--home '" + home.string() + "' --today 2027-01-04 --progress", dir);
  ASSERT_EQ(summary.status, 0) << summary.errors;
  for (const char* part :
       {"YOUR PROGRESS on 2027-01-04", "QUOTATION QUIZ", "Chapter 6",
        "The quotations most often missed", "PLOT SWAP's best", "Clues earned so far"})
    EXPECT_NE(summary.output.find(part), std::string::npos) << part;

  // A damaged record is set aside whole, told in one line, and the summary starts afresh.
  tw::testing::write_file(home / "ANSWERS.REC", "# Tarnwick record of answers 1\nnot a line\n");
  const RunResult damaged = run("--home '" + home.string() + "' --progress", dir);
  EXPECT_EQ(damaged.status, 0);
  EXPECT_NE(damaged.errors.find("it is kept as ANSWERS.BAD"), std::string::npos) << damaged.errors;
  EXPECT_NE(damaged.output.find("(0 answers recorded)"), std::string::npos);
  EXPECT_EQ(read_file(home / "ANSWERS.BAD"), "# Tarnwick record of answers 1\nnot a line\n");

  struct Bad {
    std::string ini_line, arguments, message;
    int status;
  };
  const Bad bad[] = {
      {"exam_date = 2026-12-01\n", "--progress --today 2027-01-04", "has passed", 1},
      {"exam_date = next June\n", "--progress", "exam_date is a date written YYYY-MM-DD", 1},
      {"exam_date = 2027-02-30\n", "--progress", "exam_date is a date written YYYY-MM-DD", 1},
      {"", "--progress --today 2027-13-01", "not a date YYYY-MM-DD", 2},
  };
  const std::string ini = read_file(home / "tarnwick.ini");
  for (const Bad& b : bad) {
    tw::testing::write_file(home / "tarnwick.ini", ini + b.ini_line);
    const RunResult result = run("--home '" + home.string() + "' " + b.arguments, dir);
    EXPECT_EQ(result.status, b.status) << b.ini_line << b.arguments;
    EXPECT_NE(result.errors.find(b.message), std::string::npos) << result.errors;
  }
}

// A week in virtual time: each day the quotation quiz (ten quotations, each answered A and then B,
// so right at the first try, at the second, or wrong), and from the second day on F2 and the
// review round of what is due before it. The dump of the eighth day's YOUR PROGRESS is printed.
// With a fixed seed the quiz asks the same ten quotations in the same order each day: those
// answered right go out to weeks ahead, those missed come round every day.
TEST(ProgressRun, AWeekInVirtualTime) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  std::string quiz = "{Enter}{wait 5}";
  for (int k = 0; k < 10; ++k) quiz += "ab ";
  quiz += "{Esc}   ";
  std::string keys = "{Esc}{Down}{Enter}{Down}{Down}{Enter}" + quiz;
  for (int day = 2; day <= 7; ++day) {
    keys += "{wait 86400}{F2}r";
    for (int k = 0; k < 20; ++k) keys += "ab ";
    keys += "{Esc}{Esc}{Esc}" + quiz;
  }
  keys += "{wait 86400}{F2}";
  tw::testing::write_file(dir / "week.keys", keys);
  ASSERT_EQ(
      run("--headless --home '" + home.string() + "' --seed 5 --today 2027-01-04 --keys-file '" +
              (dir / "week.keys").string() + "' --dump '" + (dir / "week.txt").string() + "'",
          dir)
          .status,
      0);
  const std::string screen = read_file(dir / "week.txt");
  EXPECT_NE(screen.find("YOUR PROGRESS"), std::string::npos) << screen;
  const std::string record = read_file(home / "ANSWERS.REC");
  for (int day = 20822; day <= 20828; ++day)
    EXPECT_NE(record.find("A\t" + std::to_string(day) + "\t"), std::string::npos) << day;

  ASSERT_EQ(run("--home '" + home.string() + "' --today 2027-01-11 --progress-csv '" +
                    (dir / "week.csv").string() + "'",
                dir)
                .status,
            0);
  const std::string items = read_file(dir / "week.csv");
  // Right all week: secure, and not due for weeks; missed all week: due again today.
  EXPECT_NE(items.find(",quotation_quiz,2,secure,2027-02-"), std::string::npos) << items;
  EXPECT_NE(items.find(",due,2027-01-11,13,0\n"), std::string::npos) << items;
  std::cout << screen;
}

}  // namespace
