// A headless run of the whole program with a thousand random keys (seeded; an Enter that would
// choose QUIT becomes Down), from start-up to the last key: menus, notes pages, help, error boxes.
// Virtual time, so the figure is what the keys cost to handle and draw. Prints the median and the
// slowest of a number of runs, each on a fresh copy of the delivered data.
//
//   bench_thousand_keys [runs]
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
#include "shell/program.h"
#include "support/random_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int key_count = 1000;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const fs::path home =
      fs::temp_directory_path() / ("tarnwick_bench_keys_" + std::to_string(getpid()));
  std::vector<double> run_ms;
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(home);
    fs::copy(TARNWICK_DELIVERED_DIR, home, fs::copy_options::recursive);
    tw::quality::RandomKeyHost host(static_cast<std::uint32_t>(run + 1), key_count);
    tw::Console console(host, tw::FileSystem(home));
    console.set_fixed_seed(1);
    const auto start = Clock::now();
    try {
      tw::run_program(console);
    } catch (const tw::SessionEnded&) {
    }
    run_ms.push_back(ms(Clock::now() - start));
  }
  fs::remove_all(home);
  std::sort(run_ms.begin(), run_ms.end());
  const double median = run_ms[run_ms.size() / 2];
  std::printf("%d runs of %d keys (seeds 1-%d)\n", runs, key_count, runs);
  std::printf("%-52s median %.1f ms (%.1f us a key), slowest %.1f ms\n",
              "a thousand random keys, headless, in process:", median, median * 1000 / key_count,
              run_ms.back());
  return 0;
}
