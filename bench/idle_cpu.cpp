// Idle cost of the interactive frontends: the program started at a screen that waits for a key,
// and the CPU time it uses over 10 seconds of waiting, in the terminal (on a pseudo-terminal) and
// in the window (on $DISPLAY, or on an Xvfb display started here).
//
//   idle_cpu [seconds]

#include "idle_measure.h"

using namespace tw::bench;

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const auto home =
      std::filesystem::temp_directory_path() / ("tarnwick-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  {
    TerminalRun terminal(home);
    // Let start-up settle at a screen that waits for a key (Space passes a title or message).
    terminal.wait(1000ms);
    terminal.type({" ", " ", " "}, 1000ms);
    terminal.wait(1000ms);
    report_terminal("idle", terminal, seconds);
  }
  {
    Display display;
    WindowRun window(home, display);
    std::this_thread::sleep_for(1000ms);
    window.type({"space", "space", "space"}, 1000ms);
    report("idle", "window", window.cpu_over(seconds), seconds);
  }
  std::filesystem::remove_all(home);
}
