// Every word a graphics screen shows reaches the terminal: the program's graphics screens (title,
// maps, the ranch map's panel, the board game and the hangman game at their prompts, message boxes,
// questions and end screens) are shown by the terminal frontend in a tmux pane, and the words of
// the screen's dump must appear, in order, on the pane, at 80 x 25 and at a larger size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/home_directory.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "host/terminal_host.h"
#include "pane_reading.h"
#include "shell/program.h"
#include "support/process_helpers.h"
#include "support/text.h"
#include "tmux_server.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

// A headless run that calls `on_screen` at each moment a person reads a graphics screen: whenever
// the program looks for a key, and before every wait of a second or more.
class ReadingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::function<void(Console&)> on_screen;

  void collect_input(Console& console) override {
    if (console.keyboard().empty()) look(console);
    HeadlessHost::collect_input(console);
  }
  void wait_until(Console& console, TimeUs deadline_us, bool wake_on_key) override {
    if (wake_on_key || deadline_us - now_us() >= 1'000'000) look(console);
    HeadlessHost::wait_until(console, deadline_us, wake_on_key);
  }

 private:
  void look(Console& console) {
    if (console.mode() != ScreenMode::text80 && on_screen) on_screen(console);
  }
};

struct Journey {
  const char* name;
  std::string keys;     // from the start of the program
  const char* reaches;  // a word that a screen on the way shows, so the keys went where meant
};

const std::string to_maps = " {Down}{Down}{Down}{Enter}";
const std::string to_games = " {Down}{Enter}";
const std::string to_board = to_games + "{Down}{Down}{Down}{Down}{Enter}{Enter}";
const std::string to_hangman = to_games + "{Down}{Down}{Down}{Down}{Down}{Enter}{Enter}";

const std::vector<Journey> journeys = {
    {"the title to its end", "{wait 30}", "ORVELIN"},
    {"the valley map", to_maps + "{Down}{Enter}", "TARRANDA"},
    {"the ranch map", to_maps + "{Enter}", "search"},
    {"the ranch map with a description", to_maps + "{Enter}{Right}{Enter}", "FIELDS"},
    {"the ranch map's search", to_maps + "{Enter}{Left}{Left}s", "valuable"},
    // 16 steps right of the start the treasure lies within reach.
    {"the treasure", to_maps + "{Enter}" + repeat("{Right}", 16) + "s", "TREASURE!"},
    // Any key throws, any key stops the die, T answers the questions: a whole game, with its
    // prompts, throws, message boxes and questions.
    {"the board game to the finish", to_board + std::string(40, 't'), "CORRECT!!"},
    // With seed 1 the fourth throw lands on a question.
    {"the board game's question answered false", to_board + std::string(8, 't') + "f", "WRONG!"},
    {"hangman, common letters first", to_hangman + "etaoinsrhldcumfpgwybvkxjqz", "Guess"},
    {"hangman, rare letters first", to_hangman + "zqxjkvbwyfgpmucdlhrsnioate", "failed."},
};

class TerminalWords : public ::testing::TestWithParam<PaneSize> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
    tmux_.start("main", GetParam(), "sleep 600");
    pane_ = tmux_.open_terminal("main");
    ASSERT_NE(pane_, nullptr);
    setenv("TERM", pane_terminal_type().c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    terminal_ = std::make_unique<TerminalHost>(pane_.get(), pane_.get());
  }

  // Runs the program through `journey` headless; at each graphics screen it reads, the terminal
  // shows that screen and the pane must come to hold the words of its dump. Returns the words of
  // every screen looked at.
  std::string follow(const Journey& journey) {
    const int columns = GetParam().first, lines = GetParam().second;
    TempDir home{"tarnwick-terminal-words"};
    prepare_home(home.path, TARNWICK_DELIVERED_DIR);
    ReadingHost host(parse_key_script(journey.keys));
    Console console(host, FileSystem(home.path));
    console.set_fixed_seed(1);
    std::string words_seen;
    bool failed = false;
    std::string last_dump;
    host.on_screen = [&](Console& shown) {
      const std::string dump = dump_text(shown);
      if (failed || dump == last_dump) return;
      last_dump = dump;
      const std::vector<std::u32string> wanted = dump_words(dump);
      words_seen += utf8_words(wanted) + "\n";
      terminal_->present(shown);
      std::string capture;
      const bool all_there = eventually(
          [&] {
            capture = tmux_.run("capture-pane -p -t main");
            return in_order(wanted, pane_words(capture, columns, lines));
          },
          20s, 20ms);
      if (!all_there) {
        failed = true;
        ADD_FAILURE() << journey.name << " at " << columns << " x " << lines
                      << ": the pane lacks words of the screen.\nwanted: " << utf8_words(wanted)
                      << "\nshown:  " << utf8_words(pane_words(capture, columns, lines))
                      << "\ndump:\n"
                      << dump << "pane:\n"
                      << capture;
      }
    };
    try {
      run_program(console);
    } catch (const SessionEnded&) {
    }
    return words_seen;
  }

  TmuxServer tmux_{"tarnwick-words"};
  TmuxServer::Terminal pane_{nullptr, &std::fclose};
  std::unique_ptr<TerminalHost> terminal_;
};

TEST_P(TerminalWords, EveryGraphicsScreenShowsTheWordsOfItsDump) {
  for (const Journey& journey : journeys) {
    const std::string seen = follow(journey);
    EXPECT_NE(seen.find(std::string(" ") + journey.reaches + " "), std::string::npos)
        << journey.name << ": no screen on the way showed " << journey.reaches
        << "; the screens' words:\n"
        << seen;
  }
}

// The program itself in the pane, as a person runs it: the board's prompts read as words.
class TerminalProgramWords : public ::testing::TestWithParam<PaneSize> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
  }

  std::string screen() { return tmux_.run("capture-pane -p -t main"); }
  void keys(const std::string& names) { tmux_.run("send-keys -t main " + names); }
  // The dump of a headless run of the program with `script`.
  std::string headless_dump(const std::string& script) {
    TempDir home{"tarnwick-words-headless"};
    const auto dump = home.path / "dump.txt";
    shell_output(std::string(TARNWICK_BINARY) + " --headless --seed 1 --mute --home '" +
                 home.path.string() + "/home' --keys '" + script + "' --dump '" + dump.string() +
                 "'");
    std::ifstream in(dump);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool shows_words_of(const std::string& dump) {
    const auto [columns, lines] = GetParam();
    return in_order(dump_words(dump), pane_words(screen(), columns, lines));
  }

  TmuxServer tmux_{"tarnwick-program-words"};
  TempDir home_{"tarnwick-program-words"};
};

TEST_P(TerminalProgramWords, TheBoardsPromptsShowTheWordsOfTheHeadlessDump) {
  const std::string prompt = headless_dump(to_board);
  const std::string rolling = headless_dump(to_board + " ");
  ASSERT_NE(prompt.find("to roll the dice."), std::string::npos) << prompt;
  ASSERT_NE(rolling.find("Any key to stop."), std::string::npos) << rolling;

  tmux_.start("main", GetParam(),
              "env TERM=" + pane_terminal_type() + " LANG=C.UTF-8 " + TARNWICK_BINARY +
                  " --frontend terminal --seed 1 --mute --home '" + home_.path.string() +
                  "'; sleep 60");
  // Space passes the title; each menu is waited for before its keys.
  ASSERT_TRUE(eventually(
      [&] {
        if (screen().find("MAIN MENU") != std::string::npos) return true;
        keys("Space");
        return false;
      },
      30s, 300ms))
      << screen();
  keys("Down Enter");
  ASSERT_TRUE(
      eventually([&] { return screen().find("QUIZZES AND GAMES MENU") != std::string::npos; }, 20s))
      << screen();
  keys("Down Down Down Down Enter");
  ASSERT_TRUE(eventually([&] { return screen().find("PLAY THE GAME") != std::string::npos; }, 20s))
      << screen();
  keys("Enter");
  EXPECT_TRUE(eventually([&] { return shows_words_of(prompt); }, 60s))
      << "wanted: " << utf8_words(dump_words(prompt)) << "\npane:\n"
      << screen();
  keys("Space");
  EXPECT_TRUE(eventually([&] { return shows_words_of(rolling); }, 30s))
      << "wanted: " << utf8_words(dump_words(rolling)) << "\npane:\n"
      << screen();
}

INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalProgramWords,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{170, 52}), pane_size_name);
INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalWords,
                         ::testing::Values(PaneSize{80, 25}, PaneSize{170, 52}), pane_size_name);

}  // namespace
}  // namespace tw::testing
