// Idle cost of a missing-words gap: the program played to the first gap of VELLING RIVER, where
// the placeholder blinks while the game polls for the answer, and the CPU time it uses over 10
// seconds of waiting, in the terminal (on a pseudo-terminal) and in the window (on $DISPLAY, or on
// an Xvfb display started here); at the shipped speed setting (10) and at speed 0, where the
// placeholder is drawn once and the game sleeps until a key.
//
//   bench_missing_words_idle [seconds]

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
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

fs::path program_path() { return fs::read_symlink("/proc/self/exe").parent_path() / "tarnwick"; }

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

// A home holding the delivered files, with the speed setting given.
fs::path make_home(int speed) {
  const fs::path home =
      fs::temp_directory_path() / ("tarnwick-mw-idle-" + std::to_string(getpid()) + "-" +
                                   std::to_string(speed));
  fs::remove_all(home);
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);
  fs::remove(home / ".stamp");
  std::ofstream config(home / "CONFIG.KTB", std::ios::binary | std::ios::trunc);
  config << "\"TARNWICK\",0," << speed << ",14,1,11,\"Epson\",\"DATA\\\"\r\n";
  return home;
}

// Reads what the program writes to the terminal for `duration`; returns it.
std::string drain(int master_fd, std::chrono::milliseconds duration) {
  std::string seen;
  const auto until = std::chrono::steady_clock::now() + duration;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return seen;
    pollfd p{master_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) > 0) {
      const ssize_t n = read(master_fd, buffer, sizeof buffer);
      if (n <= 0) return seen;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

void report(const char* frontend, int speed, double used_s, double seconds, const char* note) {
  std::printf("%-9s speed %2d, a gap waiting %.0f s: cpu %.3f s = %.2f %% of one core%s\n",
              frontend, speed, seconds, used_s, 100.0 * used_s / seconds, note);
}

// Past the title, QUIZZES AND GAMES, MISSING WORDS, VELLING RIVER.
const char* const terminal_keys[] = {" ", "\x1bOB", "\r", "\x1bOB", "\x1bOB", "\x1bOB", "\r", "\r"};
const char* const window_keys[] = {"space", "Down", "Return", "Down", "Down", "Down", "Return", "Return"};

void measure_terminal(int speed, double seconds) {
  const fs::path home = make_home(speed);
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
  std::string seen = drain(master_fd, 1500ms);
  for (const char* key : terminal_keys) {
    if (write(master_fd, key, std::char_traits<char>::length(key)) < 0) break;
    seen += drain(master_fd, 400ms);
  }
  seen += drain(master_fd, 2000ms);
  const bool at_gap = seen.find("MISSING WORD") != std::string::npos;
  const double before = cpu_seconds(pid);
  drain(master_fd, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("terminal", speed, cpu_seconds(pid) - before, seconds,
         at_gap ? "" : "  (the gap was not reached!)");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(master_fd);
  fs::remove_all(home);
}

void measure_window(const std::string& display, int speed, double seconds) {
  const fs::path home = make_home(speed);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    execl(program_path().c_str(), "tarnwick", "--frontend", "window", "--home", home.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(1500ms);
  for (const char* key : window_keys) {
    const std::string command = "DISPLAY=" + display +
                                " xdotool search --name Tarnwick key " + key + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) break;
    std::this_thread::sleep_for(400ms);
  }
  std::this_thread::sleep_for(2000ms);
  const double before = cpu_seconds(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  report("window", speed, cpu_seconds(pid) - before, seconds, "");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  fs::remove_all(home);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  for (const int speed : {10, 0}) measure_terminal(speed, seconds);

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
  for (const int speed : {10, 0}) measure_window(display, speed, seconds);
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
}
