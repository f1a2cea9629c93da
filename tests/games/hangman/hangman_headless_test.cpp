// A whole game of LOOK OUT, TOBRIK through the built program, headless: from the title through
// the main and games menus to the end screen, by one key script with a fixed seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/menu_keys.h"
#include "test_directory.h"

namespace tw::hangman {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int run_program(const std::string& arguments) {
  const std::string command = std::string(TARNWICK_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HangmanHeadless, AWholeGameEndsOnTheEndScreen) {
  const fs::path dir = testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run_program("--headless --home " + home.string() + " --keys x"), 0);  // fills the home
  // Three words spelled with the same two letters, so that "A", "B" wins each in any order.
  std::ofstream(home / "data" / "HANGMAN.DTA", std::ios::binary)
      << "3\r\n\"AB\",\"First.\"\r\n\"BA\",\"Second.\"\r\n\"ABBA\",\"Third.\"\r\n";
  const std::string keys = testing::keys_to_game("LOOK OUT, TOBRIK") + "{Enter}" + "AB AB ABD ";
  const fs::path dump = dir / "end.txt";
  const fs::path sound = dir / "sound.txt";
  ASSERT_EQ(run_program("--headless --home " + home.string() + " --seed 5 --keys '" + keys +
                        "' --dump " + dump.string() + " --sound-log " + sound.string()),
            0);
  const std::string screen = read_text(dump);
  EXPECT_NE(screen.find("That's all the words..."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Any key for menu..."), std::string::npos) << screen;
  EXPECT_NE(read_text(sound).find(" 40"), std::string::npos);  // the clicks of the word rows
  fs::remove_all(dir);
}

struct BrokenData {
  const char* name;
  const char* file;      // in the data directory
  std::string contents;  // empty: the file is removed
  const char* error;     // as the error box shows it
};

TEST(HangmanHeadless, BadDataShowsTheErrorBoxThenTheMainMenu) {
  const BrokenData cases[] = {
      {"no word list", "HANGMAN.DTA", "", "ERROR #  53 "},
      {"no picture", "HANGMAN.PIC", "", "ERROR #  53 "},
      {"a short word list", "HANGMAN.DTA", "2\r\n\"AB\",\"First.\"\r\n", "ERROR #  62 "},
      {"a word of 20 letters", "HANGMAN.DTA", "1\r\n\"ABCDEFGHIJKLMNOPQRST\",\"Long.\"\r\n",
       "ERROR #  5 "},
  };
  const std::string to_the_game = testing::keys_to_game("LOOK OUT, TOBRIK") + "{Enter}";
  for (const BrokenData& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = testing::fresh_test_directory();
    const fs::path home = dir / "home";
    ASSERT_EQ(run_program("--headless --home " + home.string() + " --keys x"), 0);
    if (c.contents.empty())
      fs::remove(home / "data" / c.file);
    else
      std::ofstream(home / "data" / c.file, std::ios::binary) << c.contents;
    for (const std::string after : {"", "x"}) {
      const fs::path dump = dir / "screen.txt";
      ASSERT_EQ(run_program("--headless --home " + home.string() + " --seed 5 --keys '" +
                            to_the_game + after + "' --dump " + dump.string()),
                0);
      const std::string screen = read_text(dump);
      if (after.empty())
        EXPECT_NE(screen.find(c.error), std::string::npos) << screen;
      else
        EXPECT_NE(screen.find("INTRODUCTION"), std::string::npos) << screen;  // the main menu
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tw::hangman
