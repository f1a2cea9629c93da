// What it costs to show a picture as text: the ranch map read back into its grid text (a dump, and
// every terminal repaint), and turned into terminal cells at scales 1 and 2 (80 x 25 and 160 x 50).
//
//   terminal_picture [runs]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "console/graphics_text.h"
#include "host/headless_host.h"
#include "host/terminal_picture.h"

namespace {

double median_us(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  tw::HeadlessHost host;
  tw::Console console(host, tw::FileSystem(std::string(TARNWICK_DELIVERED_DIR) + "/data"));
  console.set_mode(tw::ScreenMode::graphics320);
  console.load_picture("FARM.PIC", 0);
  std::size_t sink = 0;
  const double text_us = median_us(runs, [&] {
    for (int row = 1; row <= 25; ++row)
      sink += tw::graphics_text_row(console.video_memory(), row).size();
  });
  std::printf("ranch map, grid text of 25 rows: median %.1f us\n", text_us);
  for (const int scale : {1, 2}) {
    const double cells_us =
        median_us(runs, [&] { sink += tw::graphics_cells(console, scale).size(); });
    std::printf("ranch map, terminal cells at %d x %d: median %.1f us\n", 80 * scale, 25 * scale,
                cells_us);
  }
  return sink == 0;
}
