// The terminal's cursor stands on what has the focus, so that a screen reader or a braille display
// that follows the cursor reads it: the menu's bar, the field being typed in, the chosen box, the
// gap being asked, the ranch map's cursor. Each screen is reached headless and shown by the
// terminal frontend in a tmux pane, whose cursor place tmux reports.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/home_directory.h"
#include "host/key_script.h"
#include "host/terminal_host.h"
#include "pane_reading.h"
#include "shell/program.h"
#include "support/eventually.h"
#include "support/process_helpers.h"
#include "tmux_server.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

const std::string games = " {Esc}{Down}{Enter}";
const std::string start_game = "{Enter}{Enter}{wait 5}";
const std::string ranch = " {Esc}{Down}{Down}{Down}{Enter}{Enter}";

class TerminalCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
    tmux_.start("main", {80, 25}, "sleep 600");
    pane_ = tmux_.open_terminal("main");
    ASSERT_NE(pane_, nullptr);
    setenv("TERM", pane_terminal_type().c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    terminal_ = std::make_unique<TerminalHost>(pane_.get(), pane_.get());
  }

  // Runs the program headless through `keys`, shows the screen it ends on in the pane, and
  // returns the cursor's place there (column, line from 0) once the pane shows `shown`.
  std::pair<int, int> cursor_after(const std::string& keys, const std::string& shown) {
    TempDir home{"tarnwick-terminal-cursor"};
    prepare_home(home.path, TARNWICK_DELIVERED_DIR);
    HeadlessHost host(parse_key_script(keys));
    Console console(host, FileSystem(home.path));
    console.set_fixed_seed(1);
    try {
      run_program(console);
    } catch (const SessionEnded&) {
    }
    terminal_->present(console);
    EXPECT_TRUE(eventually(
        [&] { return tmux_.run("capture-pane -p -t main").find(shown) != std::string::npos; }, 20s,
        20ms))
        << keys << "\n"
        << tmux_.run("capture-pane -p -t main");
    std::istringstream place(tmux_.run("display-message -p -t main '#{cursor_x},#{cursor_y}'"));
    int x = -1, y = -1;
    char comma = 0;
    place >> x >> comma >> y;
    return {x, y};
  }

  // The pane's text from the cell (x, y) on.
  std::u32string text_from(std::pair<int, int> place) {
    const std::vector<std::u32string> lines = lines_of(tmux_.run("capture-pane -p -t main"));
    const auto [x, y] = place;
    if (y < 0 || y >= static_cast<int>(lines.size()) ||
        x >= static_cast<int>(lines[static_cast<std::size_t>(y)].size()) || x < 0)
      return {};
    return lines[static_cast<std::size_t>(y)].substr(static_cast<std::size_t>(x));
  }

  TmuxServer tmux_{"tarnwick-cursor"};
  TmuxServer::Terminal pane_{nullptr, &std::fclose};
  std::unique_ptr<TerminalHost> terminal_;
};

TEST_F(TerminalCursor, StandsOnTheWordThatHasTheFocus) {
  struct Case {
    const char* name;
    std::string keys;
    const char* shown;      // on the pane once the screen is there
    std::u32string cursor;  // what the pane says from the cursor on
  };
  const Case cases[] = {
      {"the main menu's bar", " {Esc}", "MAIN MENU", U"INTRODUCTION"},
      {"the bar moved", " {Esc}{Down}", "MAIN MENU", U"QUIZZES AND GAMES"},
      {"the bar in a menu chosen", games + "{Down}{Down}", "QUIZZES AND GAMES MENU",
       U"QUOTATION QUIZ"},
      {"plot swap's chosen box: its letter", games + start_game + "C", "second selection", U"C "},
      {"match maker's card number typed: just after it", games + "{Down}" + start_game + "12",
       "Card No.", U" "},
  };
  for (const Case& c : cases) {
    const std::u32string from = text_from(cursor_after(c.keys, c.shown));
    EXPECT_EQ(from.substr(0, c.cursor.size()), c.cursor)
        << c.name << ": from the cursor on " << utf8_words({from});
  }
}

TEST_F(TerminalCursor, FollowsTheRanchMapsCursor) {
  const auto start = cursor_after(ranch, "search");
  const auto right = cursor_after(ranch + "{Right}{Right}{Right}{Right}", "search");
  std::string downs;
  for (int k = 0; k < 8; ++k) downs += "{Down}";
  const auto down = cursor_after(ranch + downs, "search");
  // Four steps of 4 pixels are two cells of the graphics grid, four columns of the 80 x 25 pane;
  // eight steps of 2 pixels are two of its lines (8 pixels each).
  EXPECT_EQ(right.first - start.first, 4);
  EXPECT_EQ(right.second, start.second);
  EXPECT_EQ(down.first, start.first);
  EXPECT_EQ(down.second - start.second, 2);
  // On the map, left of its panel.
  EXPECT_GT(start.first, 0);
  EXPECT_LT(start.first, 52);
}

}  // namespace
}  // namespace tw::testing
