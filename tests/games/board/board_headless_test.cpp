// TOBRIK'S JOURNEY played by the built program, headless, from the main menu: a whole game to its
// rating screen with a fixed seed, and a missing data file reported on the way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/menu_keys.h"
#include "test_directory.h"
#include "tools/data_builder_fixture.h"

namespace tw::board {
namespace {

namespace fs = std::filesystem;

// Past the title, QUIZZES AND GAMES, TOBRIK'S JOURNEY, PLAY THE GAME.
const std::string to_the_board = testing::keys_to_game("TOBRIK'S JOURNEY") + "{Enter}";

int run(const fs::path& home, const std::string& keys, const fs::path& dump,
        const std::string& more = "") {
  const std::string command = std::string("'") + TARNWICK_BINARY + "' --headless --home '" +
                              home.string() + "' --seed 5 --keys '" + keys + "' --dump '" +
                              dump.string() + "' " + more + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST(BoardHeadless, AWholeGameFromTheMainMenuToItsRating) {
  const fs::path dir = testing::fresh_test_directory();
  // With seed 5 the game takes 44 throws: every key a T, which throws the die, stops it and
  // answers each question "true"; the script ends on the rating screen.
  const std::string keys = to_the_board + std::string(107, 'T');
  ASSERT_EQ(run(dir / "home", keys, dir / "end.txt",
                "--sound-log '" + (dir / "sound.txt").string() + "'"),
            0);
  const std::string end = testing::read_file(dir / "end.txt");
  EXPECT_NE(end.find("MOVES TAKEN:  44 "), std::string::npos) << end;
  EXPECT_NE(end.find("RATING:  PROMISING"), std::string::npos) << end;
  EXPECT_NE(end.find(" PRESS ANY KEY TO CONTINUE "), std::string::npos) << end;
  // A click of the die for each throw, and the finish tune's last note.
  const std::string sound = testing::read_file(dir / "sound.txt");
  std::size_t clicks = 0;
  for (std::size_t at = sound.find(" 40.00 "); at != std::string::npos;
       at = sound.find(" 40.00 ", at + 1))
    ++clicks;
  EXPECT_EQ(clicks, 44u);
  EXPECT_NE(sound.rfind(" 523.25 "), std::string::npos);
}

TEST(BoardHeadless, AMissingDataFileShowsTheErrorBoxThenTheMainMenu) {
  const fs::path dir = testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(run(home, "{Esc}", dir / "first.txt"), 0);  // fills the home with the delivered files
  fs::remove(home / "data" / "BORDATA.DTA");
  ASSERT_EQ(run(home, to_the_board, dir / "error.txt"), 0);
  EXPECT_NE(testing::read_file(dir / "error.txt").find("ERROR #  53"), std::string::npos);
  ASSERT_EQ(run(home, to_the_board + "x", dir / "main.txt"), 0);
  EXPECT_NE(testing::read_file(dir / "main.txt").find("MAIN MENU"), std::string::npos);
}

}  // namespace
}  // namespace tw::board
