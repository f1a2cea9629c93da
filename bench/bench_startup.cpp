// Start-up to the main menu, headless: the configuration read (and written back where it changed),
// the title picture and tune (in virtual time, so they cost only their drawing), and the main menu
// drawn and waiting for its first key. Timed in this process, and as a whole run of the built
// program (process start, start-up, QUIT chosen at once, exit), each whole run paired with one of
// /bin/true. Prints the median and the slowest of a number of runs, and the median ratio to
// /bin/true.
//
//   bench_startup [runs]
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "shell/program.h"
#include "support/random_keys.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ends the run the first time the program waits on the main menu, noting when.
class StartHost : public tw::HeadlessHost {
 public:
  Clock::time_point at_main_menu;
  void collect_input(tw::Console& console) override {
    if (tw::quality::shows_main_menu(console, 1)) {
      at_main_menu = Clock::now();
      throw tw::SessionEnded{};
    }
    HeadlessHost::collect_input(console);
  }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-52s median %.3f ms, slowest %.3f ms\n", what, values[values.size() / 2],
              values.back());
}

fs::path program_path() { return fs::read_symlink("/proc/self/exe").parent_path() / "tarnwick"; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const fs::path home =
      fs::temp_directory_path() / ("tarnwick_bench_startup_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);

  std::vector<double> in_process_ms;
  for (int run = 0; run < runs; ++run) {
    StartHost host;
    tw::Console console(host, tw::FileSystem(home));
    const auto start = Clock::now();
    try {
      tw::run_program(console);
      std::fprintf(stderr, "the program ended before its main menu\n");
      return 1;
    } catch (const tw::SessionEnded&) {
    }
    in_process_ms.push_back(ms(host.at_main_menu - start));
  }

  // The whole program: a space passes the title, Up wraps the bar to QUIT, Enter quits.
  // Each run of the program is paired with a run of /bin/true just before it, the floor of any
  // process start, so that the machine's drift falls on both; the ratio is taken pair by pair.
  const std::string program = program_path().string();
  std::vector<double> process_ms, true_ms, ratios;
  for (int run = 0; run < runs; ++run) {
    const auto whole_run_ms = [](std::vector<std::string> args) {
      std::vector<char*> argv_c;
      for (auto& a : args) argv_c.push_back(a.data());
      argv_c.push_back(nullptr);
      const auto start = Clock::now();
      pid_t pid = -1;
      if (posix_spawn(&pid, argv_c[0], nullptr, nullptr, argv_c.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv_c[0]);
        std::exit(1);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      const double taken_ms = ms(Clock::now() - start);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv_c[0], status);
        std::exit(1);
      }
      return taken_ms;
    };
    true_ms.push_back(whole_run_ms({"/bin/true"}));
    process_ms.push_back(
        whole_run_ms({program, "--headless", "--home", home.string(), "--keys", " {Up}{Enter}"}));
    ratios.push_back(process_ms.back() / true_ms.back());
  }

  std::printf("%d runs each\n", runs);
  report("start-up to the main menu, in process:", in_process_ms);
  report("whole headless run to the main menu and QUIT:", process_ms);
  report("/bin/true, run before each of those:", true_ms);
  std::sort(ratios.begin(), ratios.end());
  std::printf("%-52s median %.2f x (%.2f x to %.2f x over the middle half)\n",
              "whole headless run / /bin/true, pair by pair:", ratios[ratios.size() / 2],
              ratios[ratios.size() / 4], ratios[ratios.size() * 3 / 4]);
  fs::remove_all(home);
  return 0;
}
