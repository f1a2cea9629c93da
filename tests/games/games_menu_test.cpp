// The games menu and the services every game shares: the back-to-main flag between a game's own
// menu and the games menu, the pauses scaled by the speed setting, the loading messages, and the
// random whole numbers.
#include "games/games_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/board/board_data.h"
#include "games/game_services.h"
#include "games/hangman/hangman_word_list.h"
#include "games/quotation_quiz/quotation_records.h"
#include "support/files.h"
#include "support/game_harness.h"
#include "support/menu_keys.h"
#include "support/screen_recorder.h"

namespace tw {
namespace {

using testing::GameHarness;
using testing::menu_keys_for;
using testing_shell::menu_keys;
using testing_shell::menu_title;

constexpr const char* games_menu_title = "QUIZZES AND GAMES MENU";
constexpr const char* board_menu_title = "TOBRIK'S JOURNEY";
// The games menu's items that the tests go through (the board's own menu counts its items: the
// board game's tests pin them down).
constexpr const char* board_label = "TOBRIK'S JOURNEY";
constexpr const char* return_label = "RETURN TO MAIN MENU";
const int board_item = testing::games_menu_item(board_label);
const int return_item = testing::games_menu_item(return_label);

// The menu each scripted key went to, from snapshot `from` on.
std::vector<std::string> menus_keyed(const GameHarness& harness, std::size_t from = 0) {
  std::vector<std::string> titles;
  for (std::size_t i = from; i < harness.host.snapshots.size(); ++i)
    titles.push_back(menu_title(harness.host.snapshots[i]));
  return titles;
}

std::vector<std::string> repeated(const std::string& title, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), title);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(GamesMenu, ReturnToMainMenuInAGameGoesStraightToTheMainMenuAndTheNextVisitIsWhole) {
  GameHarness harness;
  // TOBRIK'S JOURNEY, then its RETURN TO MAIN MENU: the games menu returns without showing itself.
  ASSERT_TRUE(harness.run(games_menu, menu_keys_for(board_label) + menu_keys(5)));
  EXPECT_FALSE(harness.session.games.back_to_main);
  EXPECT_EQ(menus_keyed(harness),
            repeated(games_menu_title, board_item) + repeated(board_menu_title, 5));
  EXPECT_TRUE(harness.host.script_used_up());

  // The next visit shows the games menu and takes its keys until its own RETURN TO MAIN MENU.
  const std::size_t second_visit = harness.host.snapshots.size();
  ASSERT_TRUE(harness.run(games_menu,
                          menu_keys_for(board_label) + menu_keys(4) + menu_keys_for(return_label)));
  EXPECT_EQ(menus_keyed(harness, second_visit), repeated(games_menu_title, board_item) +
                                                    repeated(board_menu_title, 4) +
                                                    repeated(games_menu_title, return_item));
  EXPECT_FALSE(harness.session.games.back_to_main);
}

TEST(GamesMenu, ReturnToGamesMenuInAGameShowsTheGamesMenuAgain) {
  GameHarness harness;
  ASSERT_TRUE(harness.run(games_menu,
                          menu_keys_for(board_label) + menu_keys(4) + menu_keys_for(return_label)));
  EXPECT_EQ(menus_keyed(harness), repeated(games_menu_title, board_item) +
                                      repeated(board_menu_title, 4) +
                                      repeated(games_menu_title, return_item));
  EXPECT_FALSE(harness.session.games.back_to_main);
}

// The menu shows the label of each row of the list, in the list's order, then its own RETURN.
TEST(GamesMenu, ItsItemsAreTheListsLabelsThenItsOwnReturn) {
  GameHarness harness;
  ASSERT_TRUE(harness.run(games_menu, menu_keys_for(return_label)));
  const testing_shell::Snapshot& menu = harness.host.snapshots.front();
  EXPECT_EQ(menu_title(menu), games_menu_title);
  std::vector<std::string> labels;
  for (const GameRecord* game : game_list) labels.emplace_back(game->label);
  labels.emplace_back(return_label);
  EXPECT_EQ(games_menu_labels(), labels);
  std::size_t after = 0;
  for (const std::string& label : labels) {
    const std::size_t at = menu.text.find(label, after);
    EXPECT_NE(at, std::string::npos) << label << " is not below the item above it";
    if (at != std::string::npos) after = at + label.size();
  }
}

// Each item of the list, chosen by its label, opens the menu its record describes: its title and
// its own items, above the two RETURN items.
TEST(GamesMenu, EachItemChosenByItsLabelOpensTheMenuOfItsRecord) {
  for (const GameRecord* game : game_list) {
    SCOPED_TRACE(game->label);
    GameHarness harness;
    // A key the menu ignores, to see the screen it is typed on.
    EXPECT_FALSE(harness.run(games_menu, menu_keys_for(game->label) + "x"));
    const testing_shell::Snapshot& shown = harness.host.snapshots.back();
    EXPECT_EQ(menu_title(shown), game->menu_title);
    for (const std::string_view item : game->menu_items)
      EXPECT_NE(shown.text.find(item), std::string::npos) << item;
    EXPECT_NE(shown.text.find(return_to_games_menu_label), std::string::npos);
  }
}

// Every file a record names is delivered: the instructions its menu shows and the data files it
// reads.
TEST(GamesMenu, EachGamesInstructionsAndDataFilesAreDelivered) {
  const std::filesystem::path data = std::filesystem::path(TARNWICK_DELIVERED_DIR) / "data";
  for (const GameRecord* game : game_list) {
    SCOPED_TRACE(game->name);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / game->instructions_file));
    EXPECT_FALSE(game->data_files.empty());
    for (const std::string_view file : game->data_files)
      EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << file;
  }
}

// The study games are the rows of the list but the printed quiz. The introduction notes and the
// package description state their count as the build makes it from the list; no source states a
// count of its own (the README names the games without one).
TEST(GamesMenu, TheStatedNumberOfStudyGamesIsTheListsCount) {
  int game_count = 0;
  for (const GameRecord* game : game_list) game_count += game->name == "print_quiz" ? 0 : 1;
  EXPECT_EQ(game_count + 2, static_cast<int>(games_menu_labels().size()));  // PRINT QUIZ, RETURN
  const char* const number_words[] = {"no",  "one",   "two",   "three", "four", "five",
                                      "six", "seven", "eight", "nine",  "ten"};
  ASSERT_LT(game_count, static_cast<int>(std::size(number_words)));
  const std::string stated = std::string(number_words[game_count]) + " study games";
  const std::filesystem::path delivered = TARNWICK_DELIVERED_DIR;
  const std::filesystem::path build = TARNWICK_BUILD_DIR;
  for (const std::filesystem::path& made :
       {delivered / "data" / "Intro.NTS", build / "CPackConfig.cmake"}) {
    const std::string text = testing::read_file(made);
    EXPECT_NE(text.find(stated), std::string::npos) << made << " does not say " << stated;
  }
  const std::filesystem::path source = TARNWICK_SOURCE_DIR;
  for (const char* file : {"README.md", "CMakeLists.txt", "data/notes/Intro.NTS.txt"}) {
    const std::string text = testing::read_file(source / file);
    for (const char* word : number_words)
      EXPECT_EQ(text.find(std::string(word) + " study games"), std::string::npos)
          << file << " says " << word << " study games";
  }
}

TEST(GameServices, APauseOfKTimesSpeedTakesKTimesSpeedDelayStepsAndNothingAtSpeed0) {
  struct Pause {
    float speed;
    int k;
    TimeUs expected_us;
  };
  const Pause pauses[] = {
      {0, 100, 0},
      {0, 1100, 0},
      {10, 0, 0},
      {10, 65, 65 * 10 * Console::delay_step_us},
      {24, 1100, 1100 * 24 * Console::delay_step_us},
      {1, 1, Console::delay_step_us},
  };
  for (const Pause& p : pauses) {
    GameHarness harness;
    harness.session.config.speed = p.speed;
    const TimeUs before = harness.console.now_us();
    pause_speed(harness.session, p.k);
    EXPECT_EQ(harness.console.now_us() - before, p.expected_us) << p.speed << " x " << p.k;
  }
}

TEST(GameServices, TheLoadingMessagesInTheirBoxes) {
  struct Loading {
    const LoadingMessage& message;
    const char* first;
    const char* second;
  };
  const Loading loadings[] = {
      {board::board_loading, "Just a moment... ", ""},
      {hangman::hangman_loading, "Just a moment while I read the book again",
       "to find a few good words...."},
      {quotation_quiz::quotation_loading, "Just a moment while I read the book again",
       "to find a few good quotes...."},
  };
  for (const Loading& l : loadings) {
    GameHarness harness;
    show_loading_message(harness.session, l.message);
    Console& console = harness.console;
    auto cell = [&](int row, int column) {
      return static_cast<char>(console.video_memory()[text_cell_offset(0, row, column)]);
    };
    auto text = [&](int row, int column, std::size_t length) {
      std::string out;
      for (std::size_t i = 0; i < length; ++i)
        out.push_back(cell(row, column + static_cast<int>(i)));
      return out;
    };
    EXPECT_EQ(text(7, 17, std::string(l.first).size()), l.first);
    EXPECT_EQ(text(8, 17, std::string(l.second).size()), l.second);
    EXPECT_EQ(cell(l.message.top, l.message.left), '\xC9');
    EXPECT_EQ(cell(l.message.bottom, l.message.right), '\xBC');
    // In the text colours of the configuration: yellow on blue.
    EXPECT_EQ(console.video_memory()[text_cell_offset(0, 7, 17) + 1], text_attribute(14, 1));
  }
}

TEST(GameServices, RandomWholeNumbersRunFrom1ToN) {
  GameHarness harness;
  std::set<int> seen;
  for (int i = 0; i < 600; ++i) {
    const int n = random_whole(harness.session, 6);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace tw
