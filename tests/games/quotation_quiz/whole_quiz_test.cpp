// A whole quiz of the delivered quotations played by the program itself, headless, from a key
// script and a fixed seed: twenty answers to a qualifying score, and its first clue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "console/files.h"
#include "games/quotation_quiz/clue_file.h"
#include "games/quotation_quiz/quotation_quiz_record.h"
#include "quiz_fixture.h"
#include "support/menu_keys.h"
#include "toolkit/wrap_text.h"
#include "tools/data_builder_fixture.h"

namespace tw::quotation_quiz {
namespace {

namespace fs = std::filesystem;

constexpr int seed = 7;

// A key as the key-script syntax writes it.
std::string script_key(const std::string& key) {
  if (key == "\r") return "{Enter}";
  if (key == "\x1b") return "{Esc}";
  if (key == extended_key(scan_code::down)) return "{Down}";
  return key;
}

// Plays the delivered quiz in-process with the same seed, answering from the data file, and
// returns the keys typed from the quiz menu on: 17 right, 3 wrong twice, then Esc, the score
// screen's key (the clue screen's own key is left out, so the run ends on the clue screen).
std::string keys_of_a_qualifying_quiz() {
  testing::QuizHarness quiz;
  quiz.console.set_fixed_seed(seed);
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "data" / "quotquiz.dta",
                quiz.data / "quotquiz.dta");
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "clues", quiz.home / "clues");
  std::map<std::string, std::string> speakers;
  for (const QuotationRecord& r : read_quotations(quiz.session))
    speakers[wrap_text(r.quotation, quotation_width, 20).front()] = r.speaker;
  quiz.host.speaker_of = [&](const std::string& first_line) { return speakers.at(first_line); };
  quiz.host.menu_items = {1};
  quiz.host.plans.assign(17, "R");
  quiz.host.plans.insert(quiz.host.plans.begin() + 5, 3, "WW");
  quiz.host.plans.push_back("E");
  quiz.run(quotation_quiz_game);
  EXPECT_NE(quiz.first_seen(5, "Here is your first clue:"), nullptr);
  std::string keys;
  for (std::size_t k = 0; k + 1 < quiz.host.typed.size(); ++k)
    keys += script_key(quiz.host.typed[k]);
  return keys;
}

TEST(WholeQuotationQuiz, TwentyAnswersHeadlessEarnTheFirstClue) {
  const std::string quiz_keys = keys_of_a_qualifying_quiz();
  const fs::path dir = testing::fresh_test_directory();
  const fs::path home = dir / "home";
  // Past the title, QUIZZES AND GAMES, QUOTATION QUIZ, then the quiz.
  const std::string keys = testing::keys_to_game("QUOTATION QUIZ") + quiz_keys;
  testing::write_file(dir / "keys.txt", keys);  // the script, kept beside the run's dump
  const std::string command =
      std::string(TARNWICK_BINARY) + " --headless --home '" + home.string() + "' --seed " +
      std::to_string(seed) + " --keys '" + keys + "' --dump '" + (dir / "screen.txt").string() +
      "' --screenshot '" + (dir / "clue.png").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string screen = testing::read_file(dir / "screen.txt");
  EXPECT_NE(screen.find("<< CLUES >>"), std::string::npos) << keys << "\n" << screen;
  EXPECT_NE(screen.find("Here is your first clue:"), std::string::npos) << keys;
  EXPECT_NE(screen.find("Seek it neither in the river"), std::string::npos);
  EXPECT_EQ(read_clue_file(FileSystem(home)).revealed, 1);
}

int run_program(const fs::path& home, const std::string& keys, const fs::path& dump) {
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --home '" +
                              home.string() + "' --keys '" + keys + "' --dump '" + dump.string() +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(WholeQuotationQuiz, AMissingDataFileShowsTheErrorBoxThenTheMainMenu) {
  const fs::path dir = testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run_program(home, "x", dir / "first.txt"), 0);
  fs::remove(home / "data" / "quotquiz.dta");
  const std::string clues = testing::read_file(home / "clues");
  const std::string to_quiz = testing::keys_to_game("QUOTATION QUIZ") + "{Enter}";
  ASSERT_EQ(run_program(home, to_quiz, dir / "error.txt"), 0);
  EXPECT_NE(testing::read_file(dir / "error.txt").find("File not found."), std::string::npos);
  ASSERT_EQ(run_program(home, to_quiz + " ", dir / "menu.txt"), 0);
  EXPECT_NE(testing::read_file(dir / "menu.txt").find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(testing::read_file(home / "clues"), clues);
}

}  // namespace
}  // namespace tw::quotation_quiz
