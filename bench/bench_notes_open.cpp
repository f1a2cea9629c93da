// Opening a notes file of 17 full pages and showing its first page, and one page turn, timed on
// the headless console. Prints the median and the slowest of a number of runs.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "toolkit/notes_template.h"
#include "toolkit/notes_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the time each time the viewer is ready for a key.
class TimingHost : public tw::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  std::vector<Clock::time_point> ready;
  void collect_input(tw::Console& console) override {
    if (console.keyboard().empty()) ready.push_back(Clock::now());
    HeadlessHost::collect_input(console);
  }
};

// 17 pages, each filling the 14 rows of the text area: 7 items of two wrapped lines.
std::string full_notes_file() {
  const std::string item =
      "Dorran keeps the dream of the farm alive in words, telling it again by the fire so that "
      "Tobrik can see it.";
  std::string text = "17\r\n";
  for (int page = 0; page < 17; ++page) {
    text += "7\r\n";
    for (int k = 0; k < 7; ++k) text += "\"" + (k == 0 ? "*" + item : item) + "\"\r\n";
  }
  return text;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
  // Named after the process, so that two runs at once (two build trees) keep apart.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tarnwick_bench_notes_open-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "FULL.NTS", std::ios::binary) << full_notes_file();
  {
    tw::HeadlessHost host;
    tw::Console console{host, tw::FileSystem(dir)};
    tw::Session session{console};
    session.config.text_foreground = 15;
    session.config.text_background = 1;
    tw::draw_notes_template(session);
    console.save_picture(tw::notes_template_file, 0, tw::text_cells_bytes);
  }

  constexpr int runs = 200;
  std::vector<double> open_ms, turn_ms;
  for (int run = 0; run < runs; ++run) {
    TimingHost host(tw::parse_key_script("{PgDn}{Esc}"));
    tw::Console console{host, tw::FileSystem(dir)};
    tw::Session session{console};
    session.config.text_foreground = 15;
    session.config.text_background = 1;
    session.config.data_directory.path = "DATA\\";
    const auto start = Clock::now();
    tw::view_notes(session, "FULL.NTS", "SUMMARY OF CHAPTER 1");
    if (host.ready.size() < 2) {
      std::fprintf(stderr, "the viewer did not wait for its keys\n");
      return 1;
    }
    open_ms.push_back(ms(host.ready[0] - start));
    turn_ms.push_back(ms(host.ready[1] - host.ready[0]));
  }
  auto report = [](const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %.3f ms, slowest %.3f ms\n", what, values[values.size() / 2],
                values.back());
  };
  std::printf("%d runs (target: well under 20 ms)\n", runs);
  report("open 17-page notes file, show first page:", open_ms);
  report("page turn (PgDn, next page drawn ahead):", turn_ms);
  std::filesystem::remove_all(dir);
  return 0;
}
