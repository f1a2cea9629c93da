// Screens drawn change by change end as the same screens drawn whole: each screen of a sequence is
// shown by the terminal frontend in one tmux pane after the ones before it, and alone in another,
// and the two panes hold the same cells.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/terminal_host.h"
#include "pane_reading.h"
#include "support/process_helpers.h"
#include "tmux_server.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

// Screens drawn change by change end as the same screen drawn whole: the frontend writes only
// what changed, with the colours carried from cell to cell and quadrants in either form.
class TerminalRepaints : public ::testing::TestWithParam<PaneSize> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
    setenv("TERM", pane_terminal_type().c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
  }
  // A new session `name` and its pane's terminal.
  TmuxServer::Terminal open_pane(const std::string& name) {
    tmux_.start(name, GetParam(), "sleep 600");
    return tmux_.open_terminal(name);
  }
  // The pane's cells once it has taken in everything written to `pane` so far: a title written
  // after the pictures shows when tmux has read them all.
  std::vector<std::vector<PaneCell>> settled_cells(const std::string& name, std::FILE* pane) {
    const std::string title = "drawn-" + std::to_string(++titles_);
    const std::string set_title = "\x1b]2;" + title + "\x07";
    if (write(fileno(pane), set_title.data(), set_title.size()) < 0) return {};
    eventually(
        [&] {
          return tmux_.run("display-message -p -t " + name + " '#{pane_title}'").find(title) == 0;
        },
        20s, 20ms);
    // -N keeps the blanks at the ends of the rows, whose colours count too.
    return pane_cells(tmux_.run("capture-pane -p -e -N -t " + name));
  }

  TmuxServer tmux_{"tarnwick-repaints"};
  int titles_ = 0;
};

TEST_P(TerminalRepaints, ChangesDrawnOneByOneEndAsTheScreenDrawnWhole) {
  HeadlessHost headless;
  Console console(headless, FileSystem(std::string(TARNWICK_DELIVERED_DIR) + "/data"));
  GraphicsBlock cursor;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a text page in colours",
       [&] {
         console.set_colour(14, 1);
         console.clear_screen();
         for (int row = 1; row <= 24; row += 3) console.put_text_at(row, 3 + row, "Tarnwick ranch");
       }},
      {"a row in other colours, some blinking",
       [&] {
         console.set_colour(15, 4);
         console.put_text_at(10, 1, std::string(80, '='));
         console.set_colour(16 + 14, 2);  // blinking yellow on green
         console.put_text_at(12, 30, "blinks");
       }},
      {"the text cursor",
       [&] {
         console.set_colour(7, 0);
         console.locate(20, 40, true);
       }},
      {"the ranch map",
       [&] {
         console.set_mode(ScreenMode::graphics320);
         console.set_graphics_colour(0, 1);
         console.load_picture("FARM.PIC", 0);
       }},
      {"a cursor over the map and a word",
       [&] {
         cursor = console.get_block(60, 60, 80, 80);
         for (auto& pixel : cursor.pixels) pixel ^= 3;
         console.put_block(60, 60, cursor, PutMode::xor_bits);
         console.put_text_at(3, 3, "FIELDS");
       }},
      {"the cursor moved",
       [&] {
         console.put_block(60, 60, cursor, PutMode::xor_bits);
         console.put_block(64, 62, cursor, PutMode::xor_bits);
       }},
      {"the board", [&] { console.load_picture("BOARD.PIC", 0); }},
      {"the text page again",
       [&] {
         console.set_mode(ScreenMode::text80);
         console.set_colour(11, 0);
         console.put_text_at(5, 5, "back in text");
       }},
  };
  tmux_.start("idle", GetParam(), "sleep 600");  // keeps the server between the panes
  for (std::size_t last = 0; last < steps.size(); ++last) {
    std::vector<std::vector<PaneCell>> one_by_one, whole;
    {
      // Every step so far, each drawn as a change of the one before.
      const TmuxServer::Terminal pane = open_pane("steps");
      ASSERT_NE(pane, nullptr) << steps[last].what;
      TerminalHost terminal(pane.get(), pane.get());
      console.set_mode(ScreenMode::text80);
      for (std::size_t k = 0; k <= last; ++k) {
        steps[k].change();
        terminal.present(console);
      }
      one_by_one = settled_cells("steps", pane.get());
    }
    {
      const TmuxServer::Terminal pane = open_pane("whole");
      ASSERT_NE(pane, nullptr) << steps[last].what;
      TerminalHost terminal(pane.get(), pane.get());
      terminal.present(console);
      whole = settled_cells("whole", pane.get());
    }
    tmux_.run("kill-session -t steps");
    tmux_.run("kill-session -t whole");
    EXPECT_EQ(one_by_one.size(), whole.size()) << steps[last].what;
    for (std::size_t row = 0; row < std::min(one_by_one.size(), whole.size()); ++row)
      for (std::size_t column = 0; column < std::max(one_by_one[row].size(), whole[row].size());
           ++column) {
        const PaneCell a = column < one_by_one[row].size() ? one_by_one[row][column] : PaneCell{};
        const PaneCell b = column < whole[row].size() ? whole[row][column] : PaneCell{};
        if (a == b) continue;
        ADD_FAILURE() << steps[last].what << ": row " << row + 1 << ", column " << column + 1
                      << ": drawn by changes U+" << std::hex << static_cast<unsigned>(a.ch)
                      << std::dec << " in " << a.foreground << " on " << a.background << " ("
                      << a.attributes << "), drawn whole U+" << std::hex
                      << static_cast<unsigned>(b.ch) << std::dec << " in " << b.foreground << " on "
                      << b.background << " (" << b.attributes << ")";
        break;
      }
  }
}

TEST_P(TerminalRepaints, TheTextCursorShowsAtItsCellAndNowhereElse) {
  const auto [columns, lines] = GetParam();
  HeadlessHost headless;
  Console console(headless, FileSystem(std::string(TARNWICK_DELIVERED_DIR) + "/data"));
  const TmuxServer::Terminal pane = open_pane("cursor");
  ASSERT_NE(pane, nullptr);
  TerminalHost terminal(pane.get(), pane.get());
  struct Case {
    const char* what;
    std::function<void()> change;
    bool shown;
    int row, column;  // of the text page, where shown
  };
  for (const Case& c : std::vector<Case>{
           {"a field's cursor", [&] { console.locate(20, 40, true); }, true, 20, 40},
           {"moved after a word", [&] { console.put_text("abc"); }, true, 20, 43},
           {"hidden", [&] { console.show_cursor(false); }, false, 0, 0},
           {"shown again at the page's corner", [&] { console.locate(1, 1, true); }, true, 1, 1},
           {"a graphics screen", [&] { console.set_mode(ScreenMode::graphics320); }, false, 0, 0},
       }) {
    c.change();
    terminal.present(console);
    settled_cells("cursor", pane.get());
    const std::string cursor =
        tmux_.run("display-message -p -t cursor '#{cursor_flag} #{cursor_y} #{cursor_x}'");
    const std::string expected = c.shown
                                     ? "1 " + std::to_string((lines - 25) / 2 + c.row - 1) + " " +
                                           std::to_string((columns - 80) / 2 + c.column - 1)
                                     : "0";
    EXPECT_EQ(cursor.substr(0, expected.size()), expected) << c.what << ": " << cursor;
  }
}

INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalRepaints,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{170, 52}), pane_size_name);

}  // namespace
}  // namespace tw::testing
