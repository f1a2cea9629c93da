// Idle cost of the board game while it waits for a key: the program taken to TOBRIK'S JOURNEY's
// first throw, where the token blinks (a redraw every 200 ms and 20 ms at the shipped speed) and
// the program polls the keyboard between, and the CPU time it uses over 10 seconds of that, in the
// window (on $DISPLAY, or on an Xvfb display started here) and in the terminal (on a
// pseudo-terminal).
//
//   bench_board_idle [seconds [window screenshot.png]]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::filesystem::path program_path() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarnwick";
}

// User + system CPU seconds of a running process, from /proc.
double cpu_seconds(pid_t pid) {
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

void report(const char* frontend, double used_s, double seconds) {
  std::printf("%-9s board waiting %.0f s: cpu %.3f s = %.3f %% of one core\n", frontend, seconds,
              used_s, 100.0 * used_s / seconds);
}

// Reads and drops whatever the program writes to the terminal for `duration`.
void drain(int master_fd, std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0 &&
        read(master_fd, buffer, sizeof buffer) <= 0)
      return;
  }
}

void measure_terminal(const std::filesystem::path& home, double seconds) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  int master_fd = -1;
  const pid_t pid = forkpty(&master_fd, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execl(program_path().c_str(), "tarnwick", "--frontend", "terminal", "--home", home.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Space passes the title; then QUIZZES AND GAMES, TOBRIK'S JOURNEY, PLAY THE GAME.
  const char* const down = "\x1bOB";
  const std::string steps[] = {" ", down, "\r", down, down, down, down, "\r", "\r"};
  drain(master_fd, 1500ms);
  for (const std::string& key : steps) {
    if (write(master_fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) break;
    drain(master_fd, 400ms);
  }
  drain(master_fd, 5000ms);  // the set-up's tones
  const double before = cpu_seconds(pid);
  drain(master_fd, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("terminal", cpu_seconds(pid) - before, seconds);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master_fd);
}

void measure_window(const std::filesystem::path& home, double seconds,
                    const std::string& screenshot) {
  pid_t xvfb = -1;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  if (display.empty()) {
    display = ":" + std::to_string(120 + getpid() % 50);
    xvfb = fork();
    if (xvfb == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(1500ms);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    execl(program_path().c_str(), "tarnwick", "--frontend", "window", "--home", home.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(2000ms);
  for (const char* key :
       {"space", "Down", "Return", "Down", "Down", "Down", "Down", "Return", "Return"}) {
    const std::string command =
        "DISPLAY=" + display + " xdotool search --name Tarnwick key " + key + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) break;
    std::this_thread::sleep_for(400ms);
  }
  std::this_thread::sleep_for(5000ms);  // the set-up's tones
  const double before = cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("window", cpu_seconds(pid) - before, seconds);
  if (!screenshot.empty()) {
    const std::string command =
        "DISPLAY=" + display + " import -window root '" + screenshot + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::printf("(no screenshot: import failed)\n");
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string screenshot = argc > 2 ? argv[2] : "";
  const auto home =
      std::filesystem::temp_directory_path() / ("tarnwick-board-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  measure_window(home, seconds, screenshot);
  measure_terminal(home, seconds);
  std::filesystem::remove_all(home);
}
