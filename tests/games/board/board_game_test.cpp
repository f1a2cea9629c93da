// TOBRIK'S JOURNEY from its menu: one visit's games in turn (the data read once, the question
// cursor running on, each game from square 0), CHANGE SPEED, INSTRUCTIONS, and data files that are
// missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/files.h"
#include "games/board/board_fixture.h"
#include "games/board/board_record.h"
#include "support/error_helpers.h"
#include "support/screen_recorder.h"
#include "toolkit/wrap_text.h"

namespace tw::board {
namespace {

using testing::BoardHarness;
using testing_shell::menu_keys;
using testing_shell::menu_title;

constexpr const char* board_menu_title = "TOBRIK'S JOURNEY";

bool run_board_game(BoardHarness& harness, const std::string& keys) {
  harness.host.append_script(parse_key_script(keys));
  try {
    board_game(harness.session);
  } catch (const SessionEnded&) {
    return false;
  }
  return true;
}

// The first line of a statement as the message box shows it.
std::string first_line(const std::string& statement) {
  std::string first = statement, rest;
  split_line(first, rest, 32);
  return first.substr(0, first.find_last_not_of(' ') + 1);
}

std::vector<std::string> questions_asked(const BoardHarness& harness) {
  std::vector<std::string> asked;
  for (const std::string& m : harness.host.messages)
    if (m.ends_with("| True or False (T/F)?") && (asked.empty() || asked.back() != m))
      asked.push_back(m);
  return asked;
}

TEST(BoardGame, EscAtAQuestionOrAtTheThrowShowsTheMenuAndTheNextGameStartsAfresh) {
  // The loading shuffle draws 24 numbers; then the first and the third game each throw a 4 from
  // square 0, onto the question on square 4.
  const std::uint32_t seed = testing::seed_for_dice({4, 4}, board::statement_count);
  BoardHarness harness;
  BoardHarness same_deck;
  same_deck.console.set_fixed_seed(seed);
  same_deck.console.randomize();
  same_deck.load();

  harness.console.set_fixed_seed(seed);
  harness.console.randomize();
  // Once the data is read, the file goes: the later games of the visit must not read it again.
  harness.host.on_wait = [&](const Console& console, TimeUs) {
    if (console.mode() == ScreenMode::graphics320)
      std::filesystem::remove(harness.data / "BORDATA.DTA");
  };
  const std::string keys = menu_keys(1) + " x{Esc}"  // a question on 4, left with Esc
                           + menu_keys(1) + "{Esc}"  // left at the throw
                           + menu_keys(1) + " x{Esc}" + menu_keys(4);
  ASSERT_TRUE(run_board_game(harness, keys));
  EXPECT_FALSE(harness.session.games.back_to_main);

  const std::vector<std::string> asked = questions_asked(harness);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].starts_with(first_line(same_deck.visit.data.deck[1].text) + " | "))
      << asked[0];
  EXPECT_TRUE(asked[1].starts_with(first_line(same_deck.visit.data.deck[2].text) + " | "))
      << asked[1];

  // The menu after each Esc, and the second game's token back on square 0.
  const auto& shots = harness.host.snapshots;
  ASSERT_EQ(shots.size(), 14u);
  for (std::size_t i : {4u, 6u, 10u}) EXPECT_EQ(menu_title(shots[i]), board_menu_title) << i;
  ASSERT_EQ(shots[5].mode, ScreenMode::graphics320);
  HeadlessHost host;
  Console second(host, FileSystem(harness.home));
  second.set_mode(ScreenMode::graphics320);
  second.video_memory() = shots[5].video;
  const board::SquareCentre start = same_deck.centre(0);
  EXPECT_EQ(second.point(start.x + 1, start.y + 1), 2);
  EXPECT_EQ(testing_shell::dump_row(shots[5].text, 22).substr(20, 10), "SOUND ON  ");
}

TEST(BoardGame, ChangeSpeedRunsTheSpeedScreenThenPlaysAtOnce) {
  struct Change {
    const char* keys;  // on the speed screen
    float speed;
  };
  for (const Change& c : {Change{"{Enter}", 10}, Change{"{Esc}", 10}, Change{"{Up}{Enter}", 9}}) {
    BoardHarness harness;
    ASSERT_TRUE(run_board_game(harness, menu_keys(3) + c.keys + "{Esc}" + menu_keys(4))) << c.keys;
    const auto& shots = harness.host.snapshots;
    const std::size_t at_board = 3 + parse_key_script(c.keys).size();
    ASSERT_GT(shots.size(), at_board);
    EXPECT_NE(shots[3].text.find("Current Speed"), std::string::npos) << c.keys;
    EXPECT_EQ(shots[at_board].mode, ScreenMode::graphics320) << c.keys;
    EXPECT_EQ(menu_title(shots[at_board + 1]), board_menu_title) << c.keys;
    EXPECT_EQ(harness.session.config.speed, c.speed) << c.keys;
  }
}

TEST(BoardGame, InstructionsShowTheNotesThenTheMenu) {
  BoardHarness harness;
  ASSERT_TRUE(run_board_game(harness, menu_keys(2) + "{Esc}" + menu_keys(5)));
  const auto& shots = harness.host.snapshots;
  ASSERT_EQ(shots.size(), 2u + 1u + 5u);
  EXPECT_NE(shots[2].text.find("TOBRIK'S JOURNEY INSTRUCTIONS"), std::string::npos);
  EXPECT_EQ(menu_title(shots[3]), board_menu_title);
  EXPECT_TRUE(harness.session.games.back_to_main);  // its RETURN TO MAIN MENU
}

TEST(BoardGame, AMissingOrDamagedDataFileOrPictureIsARunTimeError) {
  struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path& data)> damage;
    int code;
  };
  auto write = [](const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  };
  auto first_lines = [](const std::filesystem::path& path, int count) {
    std::ifstream in(path, std::ios::binary);
    std::string line, out;
    for (int i = 0; i < count && std::getline(in, line); ++i) out += line + "\n";
    return out;
  };
  const Damage damages[] = {
      {"no data file", [](const auto& data) { std::filesystem::remove(data / "BORDATA.DTA"); }, 53},
      {"no picture", [](const auto& data) { std::filesystem::remove(data / "Board.PIC"); }, 53},
      {"the data ends after 23 statements",
       [&](const auto& data) {
         write(data / "BORDATA.DTA", first_lines(data / "BORDATA.DTA", 48 + 23));
       },
       62},
      {"the data ends in the coordinates",
       [&](const auto& data) {
         write(data / "BORDATA.DTA", first_lines(data / "BORDATA.DTA", 10));
       },
       62},
      // A word read as a number is 0: square 0's token block then leaves the screen.
      {"a coordinate is a word",
       [&](const auto& data) {
         write(data / "BORDATA.DTA", "\"here\",1\r\n" + first_lines(data / "BORDATA.DTA", 200));
       },
       5},
      {"a picture file of the wrong kind",
       [&](const auto& data) { write(data / "Board.PIC", "BOARD"); }, -2},
  };
  for (const Damage& d : damages) {
    BoardHarness harness;
    d.damage(harness.data);
    harness.host.append_script(parse_key_script(menu_keys(1)));
    const int code = testing::error_code_of([&] { board_game(harness.session); });
    if (d.code == -2)
      EXPECT_GT(code, 0) << d.name;
    else
      EXPECT_EQ(code, d.code) << d.name;
  }
}

}  // namespace
}  // namespace tw::board
