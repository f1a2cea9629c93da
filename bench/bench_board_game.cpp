// A whole game of TOBRIK'S JOURNEY, headless, from the main menu to the rating screen (seed 5, the
// key script of the headless test: every key a T), in virtual time, so that what it costs is the
// drawing: the board set up, the token blinking and moving square by square, the die rolling, the
// message boxes. Timed in this process and as a run of the built program; prints the median and
// the slowest of a number of runs.
//
//   bench_board_game [runs]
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
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string keys =
    "{Esc}{Down}{Enter}{Down}{Down}{Down}{Down}{Enter}{Enter}" + std::string(107, 'T');

// Ends the run when the program waits for a key on the rating screen.
class GameHost : public tw::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  bool rated = false;
  void collect_input(tw::Console& console) override {
    if (console.keyboard().empty() && script_used_up()) {
      rated = tw::dump_text(console).find("RATING:") != std::string::npos;
      throw tw::SessionEnded{};
    }
    HeadlessHost::collect_input(console);
  }
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void report(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-44s median %.2f ms, slowest %.2f ms\n", what, values[values.size() / 2],
              values.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const fs::path home =
      fs::temp_directory_path() / ("tarnwick_bench_board_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);

  std::vector<double> in_process_ms;
  for (int run = 0; run < runs; ++run) {
    GameHost host(tw::parse_key_script(keys));
    tw::Console console(host, tw::FileSystem(home));
    console.set_fixed_seed(5);
    const auto start = Clock::now();
    try {
      tw::run_program(console);
    } catch (const tw::SessionEnded&) {
    }
    in_process_ms.push_back(ms(Clock::now() - start));
    if (!host.rated) {
      std::fprintf(stderr, "the script did not end on the rating screen\n");
      return 1;
    }
  }
  report("whole game, in process", in_process_ms);

  const std::string program =
      (fs::read_symlink("/proc/self/exe").parent_path() / "tarnwick").string();
  const std::string command = "'" + program + "' --headless --home '" + (home / "run").string() +
                              "' --seed 5 --keys '" + keys + "' >/dev/null 2>&1";
  std::vector<double> process_ms;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(home / "run");
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    process_ms.push_back(ms(Clock::now() - start));
    if (status != 0) {
      std::fprintf(stderr, "the program failed\n");
      return 1;
    }
  }
  report("whole game, the built program", process_ms);
  fs::remove_all(home);
}
