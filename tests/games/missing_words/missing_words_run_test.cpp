// A whole passage played by the program itself, headless, from the main menu to the score
// screen with a key script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/menu_keys.h"
#include "test_directory.h"
#include "tools/data_builder_fixture.h"

namespace tw::missing_words {
namespace {

TEST(MissingWordsRun, APassagePlayedFromTheMainMenuToItsScore) {
  const std::filesystem::path dir = testing::fresh_test_directory();
  // Title, QUIZZES AND GAMES, MISSING WORDS, VELLING RIVER; then the eight gaps of its three pages
  // (one wrong first try, one word spelled out), a key after each page.
  const std::string keys = "{wait 10}x{Down}{Enter}" + testing::menu_keys_for("MISSING WORDS") +
                           "{Enter}" +
                           "wrsb "
                           "xge "
                           "nqx ";
  const std::string command = std::string(TARNWICK_BINARY) + " --headless --home '" +
                              (dir / "home").string() + "' --seed 4 --keys '" + keys +
                              "' --dump '" + (dir / "score.txt").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string dump = testing::read_file(dir / "score.txt");
  EXPECT_NE(dump.find("MISSING WORDS SCORE"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Total Questions:  8 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("Questions Correct:  7 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("Percentage Correct:  87 %"), std::string::npos) << dump;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::missing_words
