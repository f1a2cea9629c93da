#pragma once
// What the idle benchmarks share: the program started in the terminal (on a pseudo-terminal) or
// in the window (on $DISPLAY, or on an Xvfb display started here), keys typed to bring it to the
// screen under test, and the CPU time it then uses while it waits, read from /proc.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/process_helpers.h"

namespace tw::bench {

using namespace std::chrono_literals;

// The program built beside this benchmark.
inline std::filesystem::path program_path() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarnwick";
}

// CPU seconds of a running process, all its threads: its CPU clock (nanoseconds), or where that
// cannot be read, user + system time in clock ticks (/proc/PID/stat, hundredths of a second).
inline double cpu_seconds(pid_t pid) {
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0)
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Times the threads of a running process were switched in (voluntary and not), all its threads
// summed: each is a wake-up of a sleeping thread or a preemption.
inline long context_switches(pid_t pid) {
  long total = 0;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (std::filesystem::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream status(it->path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
          line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// Reads whatever the program writes to the terminal for `duration`, and returns it.
inline std::string drain(int master_fd, std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  std::string seen;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return seen;
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0) {
      const ssize_t got = read(master_fd, buffer, sizeof buffer);
      if (got <= 0) return seen;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
  }
}

// "what  frontend  idle N s: cpu X s = Y % of one core"
inline void report(const std::string& what, const char* frontend, double used_s, double seconds) {
  std::printf("%-9s %s %.0f s: cpu %.3f s = %.3f %% of one core\n", frontend, what.c_str(), seconds,
              used_s, 100.0 * used_s / seconds);
}

// The terminal's figures: CPU as above, then its wake-ups and bytes sent a second.
template <class Run>
void report_terminal(const std::string& what, Run& terminal, double seconds) {
  report(what, "terminal", terminal.cpu_over(seconds), seconds);
  std::printf("%-9s %s: %.1f wake-ups a second, %.0f bytes sent a second\n", "terminal",
              what.c_str(), terminal.wakeups_per_s, terminal.bytes_per_s);
}

// The program on a pseudo-terminal of 80 x 25; stopped when this goes.
class TerminalRun {
 public:
  explicit TerminalRun(const std::filesystem::path& home) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      execl(program_path().c_str(), "tarnwick", "--frontend", "terminal", "--home", home.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TerminalRun() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_fd_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Types each key (terminal bytes), reading the screen for `between` after each; returns all
  // the program wrote meanwhile.
  std::string type(const std::vector<std::string>& keys, std::chrono::milliseconds between) {
    std::string seen;
    for (const std::string& key : keys) {
      if (write(master_fd_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
      seen += drain(master_fd_, between);
    }
    return seen;
  }
  std::string wait(std::chrono::milliseconds duration) { return drain(master_fd_, duration); }

  // CPU seconds used over `seconds` of waiting, the screen read meanwhile; the wake-ups a
  // second of the program's threads and the bytes sent a second over that time are kept.
  double cpu_over(double seconds) {
    const double before = cpu_seconds(pid_);
    const long switches_before = context_switches(pid_);
    const std::string sent =
        drain(master_fd_, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    wakeups_per_s = static_cast<double>(context_switches(pid_) - switches_before) / seconds;
    bytes_per_s = static_cast<double>(sent.size()) / seconds;
    return cpu_seconds(pid_) - before;
  }
  double wakeups_per_s = 0;
  double bytes_per_s = 0;

 private:
  pid_t pid_ = -1;
  int master_fd_ = -1;
};

// $DISPLAY, or an Xvfb display started here and stopped when this goes. The screen is large enough
// for the window to open at its full size, 1280 x 960.
class Display {
 public:
  Display() {
    name_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (name_.empty()) name_ = tw::testing::start_xvfb(xvfb_, dir_.path, "1920x1200x24");
  }
  ~Display() { tw::testing::stop_process(xvfb_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  const std::string& name() const { return name_; }

 private:
  tw::testing::TempDir dir_{"tarnwick-bench-display"};
  std::string name_;
  pid_t xvfb_ = -1;
};

// The program in its window on `display`, with `arguments` after its --home; stopped when this
// goes. Construction returns once the window is there (or after 20 s without one).
class WindowRun {
 public:
  WindowRun(const std::filesystem::path& home, const Display& display,
            std::vector<std::string> arguments = {})
      : display_(display.name()) {
    arguments.insert(arguments.begin(), {"tarnwick", "--frontend", "window", "--home", home});
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program_path().c_str(), argv.data());
      _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (window_id().empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(50ms);
  }
  ~WindowRun() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  pid_t pid() const { return pid_; }

  // The program's window, as xdotool names it; empty while there is none.
  std::string window_id() const {
    std::string id =
        tw::testing::shell_output("DISPLAY=" + display_ + " xdotool search --pid " +
                                  std::to_string(pid_) + " --name Tarnwick 2>/dev/null | head -1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  }

  // "W x H" of the window's inside.
  std::string size() const {
    const std::string geometry = tw::testing::shell_output(
        "DISPLAY=" + display_ + " xdotool getwindowgeometry " + window_id() + " 2>/dev/null");
    const std::size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos) return "?";
    std::string size = geometry.substr(at + 10);
    size = size.substr(0, size.find('\n'));
    const std::size_t x = size.find('x');
    return x == std::string::npos ? size : size.substr(0, x) + " x " + size.substr(x + 1);
  }

  // Types each key (xdotool key names) into the window, pausing `between` after each.
  void type(const std::vector<std::string>& keys, std::chrono::milliseconds between) {
    for (const std::string& key : keys) {
      const std::string command =
          "DISPLAY=" + display_ + " xdotool search --name Tarnwick key " + key + " >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) break;
      std::this_thread::sleep_for(between);
    }
  }

  // CPU seconds used over `seconds` of waiting, by all of the program's threads.
  double cpu_over(double seconds) {
    const double before = cpu_seconds(pid_);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
    return cpu_seconds(pid_) - before;
  }

  // The whole display as a PNG (ImageMagick's import); false when it failed.
  bool screenshot(const std::string& png) const {
    const std::string command =
        "DISPLAY=" + display_ + " import -window root '" + png + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }

 private:
  std::string display_;
  pid_t pid_ = -1;
};

}  // namespace tw::bench
