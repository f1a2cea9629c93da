// What the window really shows, read from the virtual X display's own framebuffer (Xvfb keeps it in
// a file), against the program's --screenshot of the same keys: at 1280 x 960 every column is a
// screen column twice over and every row a screen row or a mix of two neighbours. Text and graphics
// screens, each reached from the last.

#include <gtest/gtest.h>

#include <fstream>

#include "sharp_picture_check.h"
#include "support/files.h"
#include "support/process_helpers.h"
#include "support/screen_reading.h"
#include "window_on_xvfb.h"

namespace tw::testing {
namespace {

using namespace std::chrono_literals;

// The pixels of Xvfb's screen file (XWD, 32 bits a pixel), or nothing while it cannot be read.
struct Framebuffer {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};
std::optional<Framebuffer> read_xwd(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  const auto field = [&](int index) {
    const std::size_t at = static_cast<std::size_t>(index) * 4;
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
  };
  if (bytes.size() < 100) return std::nullopt;
  const std::uint32_t header_size = field(0), width = field(4), height = field(5),
                      bits_per_pixel = field(11), bytes_per_line = field(12), colours = field(19);
  const std::size_t start = header_size + static_cast<std::size_t>(colours) * 12;
  if (bits_per_pixel != 32 || bytes.size() < start + std::size_t{bytes_per_line} * height)
    return std::nullopt;
  Framebuffer frame{static_cast<int>(width), static_cast<int>(height), {}};
  frame.pixels.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &bytes[start + y * bytes_per_line + x * 4];  // least byte first
      frame.pixels[y * width + x] = (p[0] | p[1] << 8 | p[2] << 16) & 0xFFFFFFu;
    }
  return frame;
}

class WindowPicture : public WindowOnXvfb {
 protected:
  // Room for the window's full 1280 x 960; the screen's pixels kept in a file of `out_`.
  WindowPicture() : WindowOnXvfb("window-picture", "1600x1200x24", true) {}

  // The screen a headless run of `keys` ends on.
  Image headless_screen(const std::string& keys) {
    const auto png = out_.path / "expected.png";
    TempDir home("tarnwick-window-picture-headless");
    const int status =
        std::system(("'" + std::string(TARNWICK_BINARY) + "' --headless --seed 1 --home '" +
                     home.path.string() + "' --keys '" + keys + "' --screenshot '" + png.string() +
                     "' >/dev/null 2>&1")
                        .c_str());
    EXPECT_EQ(status, 0);
    return read_png(png);
  }
  // Why the window's inside does not show `screen` sharply ("" when it does), as last read.
  std::string window_against(const Image& screen, int left, int top) {
    const auto frame = read_xwd(out_.path / "Xvfb_screen0");
    if (!frame || left + 1280 > frame->width || top + 960 > frame->height)
      return "the display's framebuffer cannot be read";
    return unsharp_rows(frame->pixels.data() + static_cast<std::size_t>(top) * frame->width + left,
                        frame->width, screen);
  }
};

TEST_F(WindowPicture, ShowsTheScreenshotsPixelsSharplyAtTwiceTheSize) {
  program_ = start_process(
      {TARNWICK_BINARY, "--frontend", "window", "--seed", "1", "--home", home_.path.string()},
      {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, (out_.path / "log.txt").string());
  ASSERT_GT(program_, 0);
  std::string window;
  ASSERT_TRUE(eventually(
      [&] {
        window = xdotool("search --name Tarnwick | head -1");
        return !window.empty();
      },
      60s))  // generous: on a loaded machine the program may take long to be scheduled at all
      << "no window appeared; the program said:\n"
      << tw::testing::read_file(out_.path / "log.txt");
  window.pop_back();
  const std::string geometry = xdotool("getwindowgeometry " + window);
  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(
      std::sscanf(geometry.c_str(), "Window %*s Position: %d,%d (screen: %*d) Geometry: %dx%d",
                  &left, &top, &width, &height),
      4)
      << geometry;
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 960);

  struct Screen {
    const char* name;
    const char* keys;  // typed from the screen before
    std::string xdotool_keys;
  };
  const Screen screens[] = {
      {"the main menu (text)", " ", "space"},
      {"the valley map (graphics)", "{Down}{Down}{Down}{Enter}{Down}{Enter}",
       "Down Down Down Return Down Return"},
      {"the maps menu again (text)", "{Esc}", "Escape"},
  };
  std::string keys_so_far;
  for (const Screen& screen : screens) {
    keys_so_far += screen.keys;
    const Image expected = headless_screen(keys_so_far);
    const bool title_key = &screen == &screens[0];
    if (!title_key) xdotool("key --delay 300 --window " + window + " " + screen.xdotool_keys);
    std::string why;
    EXPECT_TRUE(eventually(
        [&] {
          why = window_against(expected, left, top);
          if (why.empty()) return true;
          // The title takes a key once it is drawn: Space is typed until the menu shows.
          if (title_key) xdotool("key --window " + window + " space");
          return false;
        },
        20s, 300ms))
        << screen.name << ": " << why;
  }
}

}  // namespace
}  // namespace tw::testing
