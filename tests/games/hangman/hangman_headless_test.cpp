// A whole game of LOOK OUT, TOBRIK through the built program, headless: from the title through
// the main and games menus to the end screen, by one key script with a fixed seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_directory.h"

namespace tw {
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
  const std::string keys = "{Esc}{Down}{Enter}{Down}{Down}{Down}{Down}{Down}{Enter}{Enter}"
                           "AB AB ABD ";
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

}  // namespace
}  // namespace tw
