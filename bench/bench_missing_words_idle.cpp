// Idle cost of a missing-words gap: the program played to the first gap of VELLING RIVER, where
// the placeholder blinks while the game polls for the answer, and the CPU time it uses over 10
// seconds of waiting, in the terminal (on a pseudo-terminal) and in the window (on $DISPLAY, or on
// an Xvfb display started here); at the shipped speed setting (10) and at speed 0, where the
// placeholder is drawn once and the game sleeps until a key.
//
//   bench_missing_words_idle [seconds]

#include "idle_measure.h"

using namespace tw::bench;
namespace fs = std::filesystem;

namespace {

// A home holding the delivered files, with the speed setting given.
fs::path make_home(int speed) {
  const fs::path home =
      fs::temp_directory_path() /
      ("tarnwick-mw-idle-" + std::to_string(getpid()) + "-" + std::to_string(speed));
  fs::remove_all(home);
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);
  fs::remove(home / ".stamp");
  std::ofstream config(home / "CONFIG.KTB", std::ios::binary | std::ios::trunc);
  config << "\"TARNWICK\",0," << speed << ",14,1,11,\"Epson\",\"DATA\\\"\r\n";
  return home;
}

std::string what(int speed) { return "speed " + std::to_string(speed) + ", a gap waiting"; }

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  for (const int speed : {10, 0}) {
    const fs::path home = make_home(speed);
    {
      // Past the title, QUIZZES AND GAMES, MISSING WORDS, VELLING RIVER.
      TerminalRun terminal(home);
      const std::string down = "\x1bOB";
      std::string seen = terminal.wait(1500ms);
      seen += terminal.type({" ", down, "\r", down, down, down, "\r", "\r"}, 400ms);
      seen += terminal.wait(2000ms);
      report(what(speed), "terminal", terminal.cpu_over(seconds), seconds);
      if (seen.find("MISSING WORD") == std::string::npos)
        std::printf("  (the gap was not reached!)\n");
    }
    fs::remove_all(home);
  }
  Display display;
  for (const int speed : {10, 0}) {
    const fs::path home = make_home(speed);
    {
      WindowRun window(home, display);
      std::this_thread::sleep_for(1500ms);
      window.type({"space", "Down", "Return", "Down", "Down", "Down", "Return", "Return"}, 400ms);
      std::this_thread::sleep_for(2000ms);
      report(what(speed), "window", window.cpu_over(seconds), seconds);
    }
    fs::remove_all(home);
  }
}
