// Idle cost of the interactive frontends: the program started at a screen that waits for a key,
// and the CPU time it uses over 10 seconds of waiting, in the terminal (on a pseudo-terminal) and
// in the window (on $DISPLAY, or on an Xvfb display started here).
//
//   idle_cpu [seconds]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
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

// Reads and drops whatever the program writes to the terminal for `duration`.
void drain(int master_fd, std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0 && read(master_fd, buffer, sizeof buffer) <= 0)
      return;
  }
}

void report(const char* frontend, double used_s, double seconds) {
  std::printf("%-9s idle %.0f s: cpu %.3f s = %.3f %% of one core\n", frontend, seconds, used_s,
              100.0 * used_s / seconds);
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
  // Let start-up settle at a screen that waits for a key (Space passes a title or message).
  for (int i = 0; i < 3; ++i) {
    drain(master_fd, 1000ms);
    if (write(master_fd, " ", 1) != 1) break;
  }
  drain(master_fd, 2000ms);
  const double before = cpu_seconds(pid);
  drain(master_fd, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("terminal", cpu_seconds(pid) - before, seconds);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master_fd);
}

void measure_window(const std::filesystem::path& home, double seconds) {
  pid_t xvfb = -1;
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  if (display.empty()) {
    display = ":" + std::to_string(170 + getpid() % 50);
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
  const std::string keys = "DISPLAY=" + display + " xdotool search --name Tarnwick key space >/dev/null 2>&1";
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(1000ms);
    if (std::system(keys.c_str()) != 0) break;
  }
  std::this_thread::sleep_for(2000ms);
  const double before = cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("window", cpu_seconds(pid) - before, seconds);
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
  const auto home = std::filesystem::temp_directory_path() / ("tarnwick-idle-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  measure_terminal(home, seconds);
  measure_window(home, seconds);
  std::filesystem::remove_all(home);
}
