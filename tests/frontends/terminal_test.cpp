// The terminal frontend end to end: the program in a tmux pane, keys sent with send-keys, the
// screen read back with capture-pane.

#include <gtest/gtest.h>

#include "expected_screens.h"
#include "support/process_helpers.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class TerminalFrontend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_installed("tmux")) << "tmux is missing (scripts/deps.sh installs it)";
  }
  void TearDown() override { tmux("kill-server"); }

  std::string tmux(const std::string& arguments) {
    return shell_output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
  }
  // Starts the program in a detached pane of `columns` x `lines`. After it ends the pane shows its
  // exit status and the terminal settings it left.
  // `environment`: more "NAME=value" for the program.
  void start(int columns, int lines, const std::string& environment = "") {
    const bool has_tmux_terminfo = !shell_output("infocmp tmux-256color 2>/dev/null").empty();
    const std::string command =
        std::string("env TERM=") + (has_tmux_terminfo ? "tmux-256color" : "screen-256color") +
        " LANG=C.UTF-8 " + environment + " " + TARNWICK_BINARY + " --frontend terminal --home " +
        quoted(home_.path.string()) + "; echo exit=$?; stty -a | tr '\\n' ' '; echo; sleep 60";
    tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(lines) +
         " " + quoted(command));
  }
  std::string screen(bool with_colours = false) {
    return tmux(std::string("capture-pane -p ") + (with_colours ? "-e " : "") + "-t main");
  }
  void keys(const std::string& names) { tmux("send-keys -t main " + names); }
  // The program itself: the child of the pane's shell.
  pid_t program_pid() {
    const std::string shell = tmux("display-message -p -t main '#{pane_pid}'");
    std::ifstream children("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                           std::to_string(std::stoi(shell)) + "/children");
    pid_t pid = -1;
    children >> pid;
    return pid;
  }
  // Space passes any title or message until the first screen shows.
  bool reach_first_screen() {
    return eventually(
        [&] {
          if (shows_first_screen(screen())) return true;
          keys("Space");
          return false;
        },
        30s, 300ms);
  }

  std::string socket_ = "tarnwick-test-" + std::to_string(getpid());
  TempDir home_{"tarnwick-terminal-home"};
};

TEST_F(TerminalFrontend, ShowsTheCentredPageTakesRawKeysAndRestoresTheTerminal) {
  start(100, 30);
  ASSERT_TRUE(reach_first_screen()) << "last screen:\n" << screen();

  // The 80 x 25 page is centred in the 100 x 30 pane: rows 3-27, columns 11-90, nothing outside.
  std::istringstream lines(screen());
  std::string line;
  for (int row = 1; std::getline(lines, line); ++row) {
    // One column per character: drop the continuation bytes of UTF-8.
    std::string wide;
    for (char c : line)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) wide.push_back(c == ' ' ? ' ' : '#');
    const auto first = wide.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    EXPECT_TRUE(row >= 3 && row <= 27) << "row " << row << " outside the page: " << line;
    EXPECT_GE(first, 10u) << "row " << row << ": " << line;
    EXPECT_LE(wide.find_last_not_of(' '), 89u) << "row " << row << ": " << line;
  }

  // Raw mode: Ctrl+S is a key for the program, not the terminal's stop, so a later arrow key still
  // changes what the screen shows (the highlight: colours only).
  const std::string before = screen(true);
  keys("C-s");
  keys("Down");
  EXPECT_TRUE(eventually([&] { return screen(true) != before; }, 20s))
      << "the Down key changed nothing";

  // A signal ends the program and gives the terminal back in its normal mode.
  const pid_t pid = program_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  // The pane's shell says the exit status, then the terminal's modes (stty) a moment later.
  ASSERT_TRUE(eventually([&] { return screen().find("icanon") != std::string::npos; }, 30s))
      << screen();
  const std::string after = screen();
  EXPECT_NE(after.find("exit=143"), std::string::npos) << after;
  EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
  EXPECT_NE(after.find(" echo "), std::string::npos) << after;
}

TEST_F(TerminalFrontend, CtrlCEndsTheProgramAndRestoresTheTerminalAndTheSettings) {
  start(80, 25);
  ASSERT_TRUE(reach_first_screen()) << "last screen:\n" << screen();
  const std::string settings = read_file(home_.path / "CONFIG.KTB");
  ASSERT_FALSE(settings.empty());
  // In the middle of SETUP's text colour screen (the sixth item of the main menu).
  keys("Down Down Down Down Down Enter");
  keys("Enter");
  keys("C-c");
  ASSERT_TRUE(eventually([&] { return screen().find("icanon") != std::string::npos; }, 30s))
      << screen();
  const std::string after = screen();
  EXPECT_NE(after.find("exit=0"), std::string::npos) << after;
  EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
  EXPECT_NE(after.find(" echo "), std::string::npos) << after;
  EXPECT_EQ(read_file(home_.path / "CONFIG.KTB"), settings);
}

// The speech engine complains on the standard error about a voice whose data is missing (an MBROLA
// voice that espeak-ng-data lists but whose files are not installed): F9 leaves the pane as it was
// but for the program's own message in the corner, and the library's words are written out only
// after the program has given the terminal back. The dummy audio driver stands in for a sound
// card, so that the voice is opened and speaks.
TEST_F(TerminalFrontend, WhatTheSpeechEngineSaysNeverReachesTheScreen) {
  const TempDir settings{"tarnwick-terminal-settings"};
  const std::filesystem::path settings_file = settings.path / "tarnwick.ini";
  std::ofstream(settings_file) << "speech_voice = mb/mb-en1\n";
  start(80, 25, "SDL_AUDIODRIVER=dummy TARNWICK_SYSTEM_SETTINGS=" + quoted(settings_file.string()));
  ASSERT_TRUE(reach_first_screen()) << "last screen:\n" << screen();
  const std::string before = screen();
  // Every row but the first (the corner's) as before.
  const auto below_first_row = [](const std::string& pane) { return pane.substr(pane.find('\n')); };
  std::string seen;
  std::string garbled;  // the first pane whose rows changed
  keys("F9");
  EXPECT_TRUE(eventually(
      [&] {
        seen = screen();
        if (garbled.empty() && below_first_row(seen) != below_first_row(before)) garbled = seen;
        return seen.find("Reading aloud: voice mb/mb-en1 cannot be used (") != std::string::npos;
      },
      20s))
      << seen;
  EXPECT_EQ(garbled, "") << "before:\n" << before;
  // The message goes after its while, and the screen is as it was.
  EXPECT_TRUE(eventually(
      [&] {
        seen = screen();
        return seen == before;
      },
      20s))
      << "before:\n"
      << before << "\nafter:\n"
      << seen;
  keys("C-c");
  ASSERT_TRUE(eventually([&] { return screen().find("icanon") != std::string::npos; }, 30s))
      << screen();
  const std::string after = screen();
  EXPECT_NE(after.find("exit=0"), std::string::npos) << after;
  // What the library said is on the terminal now, after the program's end.
  const bool mbrola_listed =
      seen.find("MBROLA") != std::string::npos || after.find("MBROLA") != std::string::npos;
  if (mbrola_listed) {
    EXPECT_NE(after.find("Please install"), std::string::npos) << after;
  }
}

TEST_F(TerminalFrontend, ShowsPictureLetteringAsTextAndTheMapCursorInYellow) {
  start(80, 25);
  ASSERT_TRUE(reach_first_screen()) << "last screen:\n" << screen();
  keys("Down Down Down Enter");  // MAPS
  keys("Enter");                 // THE RANCH
  // The key legend of the map, drawn into the picture, reads as plain words.
  ASSERT_TRUE(eventually([&] { return screen().find("ARROWS") != std::string::npos; }, 10s))
      << screen();
  EXPECT_NE(screen().find("search"), std::string::npos) << screen();
  // A move shows the cursor: cells in bright yellow, a colour neither palette has.
  keys("Right");
  EXPECT_TRUE(eventually(
      [&] {
        return screen(true).find(";227m") != std::string::npos ||
               screen(true).find(";93m") != std::string::npos ||
               screen(true).find("[103m") != std::string::npos;
      },
      5s))
      << screen(true);
  // A description, then a search: the panel holds the search's words only.
  keys("Enter");
  keys("s");
  ASSERT_TRUE(eventually([&] { return screen().find("here today.") != std::string::npos; }, 20s))
      << screen();
  std::istringstream rows(screen());
  std::string row;
  for (int number = 1; std::getline(rows, row) && number <= 19; ++number) {
    // Columns 53-80 are the panel: only the search's words, the frame and blanks there.
    std::string panel;
    int column = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if ((static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) continue;
      if (++column >= 55 && column <= 78 && static_cast<unsigned char>(row[i]) < 0x80)
        panel += row[i];
    }
    for (const char* stale : {"YARD", "fields", "horse"})
      EXPECT_EQ(panel.find(stale), std::string::npos) << "row " << number << ": " << row;
  }
}

TEST_F(TerminalFrontend, WaitsWithAMessageWhileTheTerminalIsTooSmall) {
  start(60, 20);
  ASSERT_TRUE(
      eventually([&] { return screen().find("at least 80 x 25") != std::string::npos; }, 15s))
      << screen();
  tmux("resize-window -t main -x 100 -y 30");
  EXPECT_TRUE(reach_first_screen()) << "last screen:\n" << screen();
}

// curses is loaded when the terminal starts: where it cannot be, the program says which library
// it is and ends, leaving the terminal as it was.
TEST_F(TerminalFrontend, WithoutCursesTheTerminalNamesTheMissingLibrary) {
  const TempDir libraries("tarnwick-no-curses");
  { std::ofstream(libraries.path / "libncursesw.so.6") << "not a library\n"; }
  start(100, 30, "LD_LIBRARY_PATH=" + quoted(libraries.path.string()));
  ASSERT_TRUE(eventually([&] { return screen().find("exit=") != std::string::npos; }, 15s))
      << screen();
  std::string shown = screen();
  std::erase(shown, '\n');  // the pane wraps the long message
  EXPECT_NE(shown.find("the terminal frontend cannot start: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("libncursesw.so.6"), std::string::npos) << shown;
  EXPECT_NE(shown.find("exit=1"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tw::testing
