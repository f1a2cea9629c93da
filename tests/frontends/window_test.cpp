// The window frontend end to end: the program in an SDL window on a virtual X display, keys typed
// into it with xdotool, its screen read back from the screenshots it saves.

#include <gtest/gtest.h>

#include <algorithm>

#include "expected_screens.h"
#include "support/files.h"
#include "support/process_helpers.h"
#include "support/screen_reading.h"
#include "window_on_xvfb.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

class WindowFrontend : public WindowOnXvfb {
 protected:
  WindowFrontend() : WindowOnXvfb("window", "1024x768x24") {}

  // Saves a screenshot with F12 and reads it back as text; empty when none came.
  std::string screen_through_f12() {
    const std::size_t before = screenshots().size();
    xdotool("key F12");
    if (!eventually([&] { return screenshots().size() > before; }, 20s, 50ms)) return {};
    auto shots = screenshots();
    std::sort(shots.begin(), shots.end());
    latest_ = Image{};
    // The file shows before its last byte is written: it is whole once it decodes.
    if (!eventually(
            [&] {
              try {
                latest_ = read_png(shots.back());
                return true;
              } catch (const std::exception&) {
                return false;
              }
            },
            20s, 50ms))
      return {};
    try {
      return read_text_screen(latest_);
    } catch (const std::exception&) {
      return {};  // a graphics screen does not read back as text
    }
  }
  std::vector<std::filesystem::path> screenshots() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(home_.path))
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
  }

  Image latest_;  // the screenshot screen_through_f12 read last
};

TEST_F(WindowFrontend, ShowsTheScreenTakesKeysAndEndsCleanly) {
  const auto final_png = out_.path / "final.png";
  program_ = start_process({TARNWICK_BINARY, "--frontend", "window", "--home", home_.path.string(),
                            "--screenshot", final_png.string()},
                           {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"},
                           (out_.path / "log.txt").string());
  ASSERT_GT(program_, 0);
  // A generous limit: on a loaded machine the program may take long to be scheduled at all.
  ASSERT_TRUE(eventually([&] { return !xdotool("search --name Tarnwick").empty(); }, 60s))
      << "no window appeared; the program said:\n"
      << tw::testing::read_file(out_.path / "log.txt");
  const std::string window = xdotool("search --name Tarnwick | head -1");
  xdotool("windowfocus " + window);

  // Keys reach the program: Space passes any title or message until the first screen shows.
  std::string text;
  ASSERT_TRUE(eventually(
      [&] {
        text = screen_through_f12();
        if (shows_first_screen(text)) return true;
        xdotool("key space");
        return false;
      },
      30s, 300ms))
      << "last screen:\n"
      << text;

  // An arrow key changes what the window shows (the highlight moves; colours only, so the pixels
  // are compared). The window takes the key in its own time: screenshots until it shows.
  const Image before = latest_;
  ASSERT_FALSE(before.pixels.empty());
  xdotool("key Down");
  EXPECT_TRUE(eventually(
      [&] {
        screen_through_f12();
        return !latest_.pixels.empty() && latest_.pixels != before.pixels;
      },
      30s, 100ms))
      << "the Down key changed nothing";

  // Closing the window ends the session: exit status 0, and the final screenshot is written.
  kill(program_, SIGTERM);  // SDL turns it into the window's quit event
  const auto status = wait_exit(program_, 10s);
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  program_ = -1;
  EXPECT_EQ(*status, 0);
  ASSERT_TRUE(std::filesystem::exists(final_png));
  EXPECT_TRUE(shows_first_screen(read_text_screen(read_png(final_png))));
}

}  // namespace
}  // namespace tw::testing
