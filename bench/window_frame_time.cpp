// Time for the window frontend to show a change of the whole screen: from the change to the
// presented frame (rasterize, upload, scale, present), averaged over 200 frames. Needs $DISPLAY
// (run it under xvfb-run where there is none).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "host/window_host.h"

int main() {
  try {
    tw::WindowHost host(std::filesystem::temp_directory_path());
    tw::Console console(host, tw::FileSystem(std::filesystem::temp_directory_path()));
    constexpr int frames = 200;
    double total_ms = 0;
    std::vector<double> times_ms;
    for (int i = 0; i < frames; ++i) {
      console.set_colour(i % 16, (i / 16) % 8);
      console.locate(1, 1);
      console.put_text(std::string(80 * 25 - 1, static_cast<char>('A' + i % 26)));
      const auto start = std::chrono::steady_clock::now();
      host.wait_until(console, host.now_us(), false);  // presents the change, waits no longer
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      total_ms += ms;
      times_ms.push_back(ms);
    }
    std::sort(times_ms.begin(), times_ms.end());
    const auto at = [&](double fraction) {
      return times_ms[static_cast<std::size_t>(fraction * (times_ms.size() - 1))];
    };
    std::printf(
        "window: whole-screen change to presented frame: mean %.2f ms, median %.2f ms, "
        "95th percentile %.2f ms, worst %.2f ms (%d frames)\n",
        total_ms / frames, at(0.5), at(0.95), times_ms.back(), frames);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_frame_time: %s\n", e.what());
    return 1;
  }
}
