// Idle cost of the window on every screen that waits for a key: the program started in its window
// at 1280 x 960 (on $DISPLAY, or on an Xvfb display started here), taken to the screen with keys,
// and the CPU time of all its threads over a number of intervals of waiting; the median interval
// is the figure. Afterwards F12 saves the window's screen, which is compared with a headless run
// of the same keys, so that a figure never comes from a screen other than the one named.
//
//   window_waiting_screens [seconds [intervals [screen-name...]]]

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "idle_measure.h"
#include "support/menu_keys.h"
#include "support/screen_reading.h"

using namespace tw::bench;
namespace fs = std::filesystem;

namespace {

struct WaitingScreen {
  const char* name;
  // The keys in the headless script language; each becomes one xdotool key.
  std::string keys;
  // How long the screen's tunes take to end once the last key is typed.
  std::chrono::milliseconds settle;
};

// Space passes the title; then QUIZZES AND GAMES and the game's item and PLAY.
std::string game(std::string_view label) {
  return " {Down}{Enter}" + tw::testing::menu_keys_for(label) + "{Enter}";
}

// --seed 1 in both runs, so the quotation quiz's right answer is D.
const WaitingScreen waiting_screens[] = {
    {"main menu", " ", 1500ms},
    {"games menu", " {Down}{Enter}", 1500ms},
    {"notes page", " {Down}{Down}{Enter}{Enter}{Enter}", 2000ms},
    {"ranch map", " {Down}{Down}{Down}{Enter}{Enter}", 3000ms},
    {"valley map", " {Down}{Down}{Down}{Enter}{Down}{Enter}", 3000ms},
    {"plot swap", game("PLOT SWAP"), 3000ms},
    {"match maker, first card", game("MATCH MAKER"), 3000ms},
    {"match maker, second card", game("MATCH MAKER") + "1{Enter}", 3000ms},
    {"quotation quiz, right answer", game("QUOTATION QUIZ") + "d", 4000ms},
    {"missing words, gap", game("MISSING WORDS"), 3000ms},
    {"board, token", game("TOBRIK'S JOURNEY"), 5000ms},
    {"hangman, guess", game("LOOK OUT, TOBRIK"), 4000ms},
};

// A script's keys as xdotool names.
std::vector<std::string> xdotool_keys(const std::string& script) {
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < script.size();) {
    if (script[at] == '{') {
      const std::size_t end = script.find('}', at);
      const std::string name = script.substr(at + 1, end - at - 1);
      keys.push_back(name == "Enter" ? "Return" : name);
      at = end + 1;
    } else {
      keys.push_back(script[at] == ' ' ? "space" : std::string(1, script[at]));
      ++at;
    }
  }
  return keys;
}

std::vector<fs::path> pngs_in(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".png") found.push_back(entry.path());
  return found;
}

// 8 x 8 blocks of the 640 x 400 screens that differ (a blink phase makes a few).
int differing_blocks(const tw::Image& a, const tw::Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int blocks = 0;
  for (int top = 0; top < a.height; top += 8)
    for (int left = 0; left < a.width; left += 8) {
      bool same = true;
      for (int y = top; y < top + 8 && same; ++y)
        same = std::equal(a.pixels.begin() + y * a.width + left,
                          a.pixels.begin() + y * a.width + left + 8,
                          b.pixels.begin() + y * b.width + left);
      blocks += same ? 0 : 1;
    }
  return blocks;
}

// The screen a headless run of the same keys ends on.
tw::Image headless_screen(const fs::path& home, const std::string& keys, const fs::path& png) {
  const std::string command = "'" + program_path().string() + "' --headless --seed 1 --home '" +
                              home.string() + "' --keys '" + keys + "' --screenshot '" +
                              png.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return tw::testing::read_png(png);
}

fs::path fresh_home(const std::string& tag) {
  const fs::path home =
      fs::temp_directory_path() / ("tarnwick-waiting-" + std::to_string(getpid()) + "-" + tag);
  fs::remove_all(home);
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);
  fs::remove(home / ".stamp");
  return home;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int intervals = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::vector<std::string> only;
  for (int i = 3; i < argc; ++i) only.emplace_back(argv[i]);
  Display display;
  std::printf("window, median of %d x %.0f s of waiting (all threads):\n", intervals, seconds);
  for (const WaitingScreen& screen : waiting_screens) {
    if (!only.empty() && std::find(only.begin(), only.end(), screen.name) == only.end()) continue;
    const fs::path home = fresh_home("window");
    std::vector<double> percents;
    std::string size;
    int differing = -1;
    {
      WindowRun window(home, display, {"--seed", "1"});
      size = window.size();
      window.type(xdotool_keys(screen.keys), 500ms);
      std::this_thread::sleep_for(screen.settle);
      for (int i = 0; i < intervals; ++i)
        percents.push_back(100.0 * window.cpu_over(seconds) / seconds);
      window.type({"F12"}, 0ms);
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (pngs_in(home).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(50ms);
      std::this_thread::sleep_for(200ms);  // let the file be written whole
      const fs::path headless_home = fresh_home("headless");
      const tw::Image expected =
          headless_screen(headless_home, screen.keys, headless_home / "end.png");
      const auto shots = pngs_in(home);
      if (!shots.empty() && expected.width > 0)
        differing = differing_blocks(tw::testing::read_png(shots.front()), expected);
      fs::remove_all(headless_home);
    }
    std::sort(percents.begin(), percents.end());
    std::printf("  %-30s %s: %.3f %% of one core (intervals %.3f-%.3f %%)", screen.name,
                size.c_str(), percents[percents.size() / 2], percents.front(), percents.back());
    if (differing < 0)
      std::printf("  (screen not checked)\n");
    else if (differing > 64)
      std::printf("  (NOT the screen named: %d of 4000 blocks differ from a headless run)\n",
                  differing);
    else
      std::printf("\n");
    std::fflush(stdout);
    fs::remove_all(home);
  }
}
