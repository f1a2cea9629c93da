// The browser's frames: each sends only the pixels that changed since the last, converted to the
// page's R, G, B, 255 bytes.

#include "host/browser/browser_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tw {
namespace {

constexpr int width = 8, height = 4;

Image picture_of(std::uint32_t colour) {
  return {width, height, std::vector<std::uint32_t>(width * height, colour)};
}

struct FrameCase {
  const char* what;
  std::vector<std::pair<int, int>> changed_pixels;  // x, y painted 0x123456 on the grey picture
  PictureRect rect;                                 // the rectangle the picture redrew
  PictureRect sent;                                 // what the page is to draw again
};

const FrameCase frame_cases[] = {
    {"nothing changed", {}, {0, 0, width, height}, {}},
    {"one pixel", {{3, 2}}, {0, 0, width, height}, {3, 2, 1, 1}},
    {"two corners of a cell", {{2, 1}, {5, 3}}, {2, 0, 4, 4}, {2, 1, 4, 3}},
    {"a change outside the redrawn rectangle is not looked at", {{7, 0}}, {0, 0, 4, 4}, {}},
};

TEST(BrowserFrame, SendsOnlyThePixelsThatChanged) {
  for (const FrameCase& c : frame_cases) {
    SCOPED_TRACE(c.what);
    const Image grey = picture_of(0x808080);
    std::vector<std::uint8_t> rgba(width * height * 4);
    // The first frame: every pixel is new to the page.
    EXPECT_EQ(convert_changed(grey, {0, 0, width, height}, rgba),
              (PictureRect{0, 0, width, height}));
    Image next = grey;
    for (auto [x, y] : c.changed_pixels) next.pixels[y * width + x] = 0x123456;
    EXPECT_EQ(convert_changed(next, c.rect, rgba), c.sent);
    // Converted for the page inside the redrawn rectangle; the same frame again sends nothing.
    for (auto [x, y] : c.changed_pixels) {
      const bool inside = x >= c.rect.x && x < c.rect.x + c.rect.width && y >= c.rect.y &&
                          y < c.rect.y + c.rect.height;
      const std::size_t at = 4 * static_cast<std::size_t>(y * width + x);
      const std::vector<std::uint8_t> want = inside
                                                 ? std::vector<std::uint8_t>{0x12, 0x34, 0x56, 255}
                                                 : std::vector<std::uint8_t>{0x80, 0x80, 0x80, 255};
      EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + at, rgba.begin() + at + 4), want);
    }
    EXPECT_EQ(convert_changed(next, c.rect, rgba), PictureRect{});
  }
}

}  // namespace
}  // namespace tw
