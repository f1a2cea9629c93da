// Every word a graphics screen shows reaches the terminal: the program's graphics screens (title,
// maps, the ranch map's panel, the board game and the hangman game at their prompts, message boxes,
// questions and end screens) are shown by the terminal frontend in a tmux pane, and the words of the
// screen's dump must appear, in order, on the pane, at 80 x 25 and at a larger size.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "host/headless_host.h"
#include "host/home_directory.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "host/terminal_host.h"
#include "process_helpers.h"
#include "shell/program.h"
#include "support/text.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

std::u32string decode_utf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
      ch = ch << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(ch);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::vector<std::u32string> lines_of(const std::string& text) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(decode_utf8(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

void add_words(const std::u32string& line, std::vector<std::u32string>& words) {
  std::u32string word;
  for (const char32_t ch : line + U" ") {
    if (ch != U' ') {
      word.push_back(ch);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
}

// The words of a graphics screen's dump, row by row: the first 40 characters of each line.
std::vector<std::u32string> dump_words(const std::string& dump) {
  std::vector<std::u32string> words;
  for (const std::u32string& line : lines_of(dump)) add_words(line.substr(0, 40), words);
  return words;
}

bool is_block(char32_t ch) { return ch >= U'\u2580' && ch <= U'\u259F'; }

// The words on a pane of `columns` x `lines` showing a graphics screen: the page is centred at a
// whole scale, and its text sits two columns a character from the page's left edge, so every other
// column from there holds the text; blocks are pixels.
std::vector<std::u32string> pane_words(const std::string& capture, int columns, int lines) {
  const int scale = std::max(1, std::min(columns / 80, lines / 25));
  const int left = (columns - 80 * scale) / 2;
  std::vector<std::u32string> words;
  for (const std::u32string& line : lines_of(capture)) {
    std::u32string text;
    for (std::size_t x = static_cast<std::size_t>(left); x < line.size(); x += 2)
      text.push_back(is_block(line[x]) ? U' ' : line[x]);
    add_words(text, words);
  }
  return words;
}

// Whether `wanted` appears in `shown` in the same order (other words may come between).
bool in_order(const std::vector<std::u32string>& wanted, const std::vector<std::u32string>& shown) {
  std::size_t next = 0;
  for (const std::u32string& word : shown)
    if (next < wanted.size() && word == wanted[next]) ++next;
  return next == wanted.size();
}

std::string utf8_words(const std::vector<std::u32string>& words) {
  std::string out;
  for (const std::u32string& word : words) {
    for (const char32_t ch : word) {
      if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
      } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | ch >> 6));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xE0 | ch >> 12));
        out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
      }
    }
    out.push_back(' ');
  }
  return out;
}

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
  std::string keys;  // from the start of the program
};

const std::string to_maps = " {Down}{Down}{Down}{Enter}";
const std::string to_games = " {Down}{Enter}";
const std::string to_board = to_games + "{Down}{Down}{Down}{Down}{Enter}{Enter}";
const std::string to_hangman = to_games + "{Down}{Down}{Down}{Down}{Down}{Enter}{Enter}";

const std::vector<Journey> journeys = {
    {"the title to its end", "{wait 30}"},
    {"the valley map", to_maps + "{Down}{Enter}"},
    {"the ranch map", to_maps + "{Enter}"},
    {"the ranch map with a description", to_maps + "{Enter}{Right}{Enter}"},
    {"the ranch map's search", to_maps + "{Enter}{Left}{Left}s"},
    // 16 steps right of the start the treasure lies within reach.
    {"the treasure", to_maps + "{Enter}" + repeat("{Right}", 16) + "s"},
    // Any key throws, any key stops the die, T answers the questions: a whole game, with its
    // prompts, throws, message boxes and questions.
    {"the board game to the finish", to_board + std::string(40, 't')},
    {"the board game's question answered false", to_board + "ttff"},
    {"hangman, common letters first", to_hangman + "etaoinsrhldcumfpgwybvkxjqz"},
    {"hangman, rare letters first", to_hangman + "zqxjkvbwyfgpmucdlhrsnioate"},
};

class TerminalWords : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
    const auto [columns, lines] = GetParam();
    tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(lines) +
         " 'sleep 600'");
    std::string tty = tmux("display-message -p -t main '#{pane_tty}'");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == ' ')) tty.pop_back();
    ASSERT_FALSE(tty.empty());
    const int fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0) << tty;
    pane_ = fdopen(fd, "r+");
    const bool has_tmux_terminfo = !shell_output("infocmp tmux-256color 2>/dev/null").empty();
    setenv("TERM", has_tmux_terminfo ? "tmux-256color" : "screen-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    terminal_ = std::make_unique<TerminalHost>(pane_, pane_);
  }
  void TearDown() override {
    terminal_.reset();
    if (pane_ != nullptr) std::fclose(pane_);
    tmux("kill-server");
  }

  std::string tmux(const std::string& arguments) {
    return shell_output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
  }

  // Runs the program through `journey` headless; at each graphics screen it reads, the terminal
  // shows that screen and the pane must come to hold the words of its dump. Returns the number of
  // screens looked at.
  int follow(const Journey& journey) {
    const auto [columns, lines] = GetParam();
    TempDir home{"tarnwick-terminal-words"};
    prepare_home(home.path, TARNWICK_DELIVERED_DIR);
    ReadingHost host(parse_key_script(journey.keys));
    Console console(host, FileSystem(home.path));
    console.set_fixed_seed(1);
    int screens = 0;
    bool failed = false;
    std::string last_dump;
    host.on_screen = [&](Console& shown) {
      const std::string dump = dump_text(shown);
      if (failed || dump == last_dump) return;
      last_dump = dump;
      ++screens;
      const std::vector<std::u32string> wanted = dump_words(dump);
      terminal_->present(shown);
      std::string capture;
      const bool all_there = eventually(
          [&] {
            capture = tmux("capture-pane -p -t main");
            return in_order(wanted, pane_words(capture, columns, lines));
          },
          20s, 20ms);
      if (!all_there) {
        failed = true;
        ADD_FAILURE() << journey.name << " at " << columns << " x " << lines
                      << ": the pane lacks words of the screen.\nwanted: " << utf8_words(wanted)
                      << "\nshown:  " << utf8_words(pane_words(capture, columns, lines))
                      << "\ndump:\n" << dump << "pane:\n" << capture;
      }
    };
    try {
      run_program(console);
    } catch (const SessionEnded&) {
    }
    return screens;
  }

  std::string socket_ = "tarnwick-words-" + std::to_string(getpid());
  std::FILE* pane_ = nullptr;
  std::unique_ptr<TerminalHost> terminal_;
};

TEST_P(TerminalWords, EveryGraphicsScreenShowsTheWordsOfItsDump) {
  for (const Journey& journey : journeys) {
    const int screens = follow(journey);
    EXPECT_GT(screens, 0) << journey.name << ": no graphics screen on the way";
  }
}

// The program itself in the pane, as a person runs it: the board's prompts read as words.
class TerminalProgramWords : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
  }
  void TearDown() override { tmux("kill-server"); }

  std::string tmux(const std::string& arguments) {
    return shell_output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
  }
  std::string screen() { return tmux("capture-pane -p -t main"); }
  void keys(const std::string& names) { tmux("send-keys -t main " + names); }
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

  std::string socket_ = "tarnwick-program-words-" + std::to_string(getpid());
  TempDir home_{"tarnwick-program-words"};
};

TEST_P(TerminalProgramWords, TheBoardsPromptsShowTheWordsOfTheHeadlessDump) {
  const auto [columns, lines] = GetParam();
  const std::string to_prompt = to_board.substr(1);  // the title's key is typed below
  const std::string prompt = headless_dump(" " + to_prompt);
  const std::string rolling = headless_dump(" " + to_prompt + " ");
  ASSERT_NE(prompt.find("to roll the dice."), std::string::npos) << prompt;
  ASSERT_NE(rolling.find("Any key to stop."), std::string::npos) << rolling;

  const bool has_tmux_terminfo = !shell_output("infocmp tmux-256color 2>/dev/null").empty();
  const std::string command = std::string("env TERM=") +
                              (has_tmux_terminfo ? "tmux-256color" : "screen-256color") +
                              " LANG=C.UTF-8 " + TARNWICK_BINARY +
                              " --frontend terminal --seed 1 --mute --home '" +
                              home_.path.string() + "'; sleep 60";
  tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(lines) +
       " \"" + command + "\"");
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
  ASSERT_TRUE(eventually([&] { return screen().find("QUIZZES AND GAMES MENU") != std::string::npos; }, 20s))
      << screen();
  keys("Down Down Down Down Enter");
  ASSERT_TRUE(eventually([&] { return screen().find("PLAY THE GAME") != std::string::npos; }, 20s))
      << screen();
  keys("Enter");
  EXPECT_TRUE(eventually([&] { return shows_words_of(prompt); }, 60s))
      << "wanted: " << utf8_words(dump_words(prompt)) << "\npane:\n" << screen();
  keys("Space");
  EXPECT_TRUE(eventually([&] { return shows_words_of(rolling); }, 30s))
      << "wanted: " << utf8_words(dump_words(rolling)) << "\npane:\n" << screen();
}

INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalProgramWords,
                         ::testing::Values(std::pair{80, 25}, std::pair{170, 52}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

INSTANTIATE_TEST_SUITE_P(PaneSizes, TerminalWords,
                         ::testing::Values(std::pair{80, 25}, std::pair{170, 52}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace tw::testing
