// The rectangle the browser draws again after a frame: exactly the pixels that changed.

#include "host/browser/changed_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

// The width is widened before the multiplication, so the pixel count is worked out in size_t and
// not in int.
Image blank(int width, int height) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0)};
}

struct ChangedAreaCase {
  const char* what;
  std::vector<std::pair<int, int>> changed_pixels;  // x, y
  PixelRect expected;
};

// Sizes count both edges: changes at x 2 to 9 and y 1 to 7 give a width of 8 and a height of 7. No
// change gives the empty rectangle.
TEST(ChangedArea, BoundsTheChangedPixels) {
  const ChangedAreaCase cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 3}}, {5, 3, 1, 1}},
      {"the first and the last pixel", {{0, 0}, {15, 9}}, {0, 0, 16, 10}},
      {"a column far right on a row below one far left", {{1, 2}, {14, 6}}, {1, 2, 14, 5}},
      {"two pixels on one row", {{3, 4}, {9, 4}}, {3, 4, 7, 1}},
      {"a later row reaches further left", {{8, 1}, {2, 5}, {9, 7}}, {2, 1, 8, 7}},
  };
  const Image shown = blank(16, 10);
  for (const ChangedAreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image next = shown;
    // Rows lie one after another, 16 pixels each, which must match the width of `shown`.
    for (const auto& [x, y] : c.changed_pixels) next.pixels[y * 16 + x] = 0xAA00AA;
    EXPECT_EQ(changed_area(shown, next), c.expected);
  }
}

// The frames here are all zero, so the sizes alone must lead to a full redraw.
TEST(ChangedArea, IsTheWholeFrameWhenNothingWasShownOrTheSizeChanged) {
  const Image next = blank(16, 10);
  EXPECT_EQ(changed_area(Image{}, next), (PixelRect{0, 0, 16, 10}));
  EXPECT_EQ(changed_area(blank(8, 10), next), (PixelRect{0, 0, 16, 10}));
}

}  // namespace
}  // namespace tw
