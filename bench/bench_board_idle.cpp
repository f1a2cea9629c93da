// Idle cost of the board game while it waits for a key: the program taken to TOBRIK'S JOURNEY's
// first throw, where the token blinks (a redraw every 200 ms and 20 ms at the shipped speed) and
// the program polls the keyboard between, and the CPU time it uses over 10 seconds of that, in the
// window (on $DISPLAY, or on an Xvfb display started here) and in the terminal (on a
// pseudo-terminal).
//
//   bench_board_idle [seconds [window screenshot.png]]

#include "idle_measure.h"

using namespace tw::bench;

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string screenshot = argc > 2 ? argv[2] : "";
  const auto home =
      std::filesystem::temp_directory_path() / ("tarnwick-board-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  {
    Display display;
    WindowRun window(home, display);
    std::this_thread::sleep_for(2000ms);
    // Space passes the title; then QUIZZES AND GAMES, TOBRIK'S JOURNEY, PLAY THE GAME.
    window.type({"space", "Down", "Return", "Down", "Down", "Down", "Down", "Return", "Return"},
                400ms);
    std::this_thread::sleep_for(12000ms);  // the set-up's tones and the erasing of the die strip
    report("board waiting", "window", window.cpu_over(seconds), seconds);
    if (!screenshot.empty() && !window.screenshot(screenshot))
      std::printf("(no screenshot: import failed)\n");
  }
  {
    TerminalRun terminal(home);
    const std::string down = "\x1bOB";
    terminal.wait(1500ms);
    terminal.type({" ", down, "\r", down, down, down, down, "\r", "\r"}, 400ms);
    terminal.wait(12000ms);  // the set-up's tones and the erasing of the die strip
    report_terminal("board waiting", terminal, seconds);
  }
  std::filesystem::remove_all(home);
}
