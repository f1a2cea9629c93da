// The window's software scaling: the 4:3 fit, sharp pixels (whole columns where the width is a
// whole multiple, rows either copied or a mix of two neighbours), and a change painted alone giving
// exactly what painting everything again gives.

#include "host/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "sharp_picture_check.h"

namespace tw {
namespace {

constexpr std::uint32_t untouched = 0xFF123456;  // never a picture colour (bits above 0x00FFFFFF)

// The mask keeps the top byte clear, so no pixel can equal the untouched marker. The same seed
// gives the same picture again, and the noise makes a pixel taken from the wrong place very likely
// to show.
Image random_picture(std::uint32_t seed) {
  std::mt19937 random(seed);
  Image image{640, 400, std::vector<std::uint32_t>(640 * 400)};
  for (auto& pixel : image.pixels) pixel = random() & 0xFFFFFF;
  return image;
}

// The buffer starts out full of the marker, so whatever paint() leaves alone can be recognised
// afterwards. Its rows are exactly width pixels apart.
std::vector<std::uint32_t> paint_all(const SharpScaler& scaler, const Image& source, int width,
                                     int height) {
  std::vector<std::uint32_t> output(static_cast<std::size_t>(width) * height, untouched);
  scaler.paint(source, {0, 0, 640, 400}, output.data(), width);
  return output;
}

TEST(SharpScaler, FitsTheMonitorShapeCentred) {
  struct Case {
    int width, height;
    SharpScaler::Rect expected;
  };
  // The tighter side sets the size and the rest is split into equal borders. At 1920 x 1080 the
  // height allows 1080 * 4 / 3 = 1440 columns, leaving 480, or 240 on each side. At 641 x 481 the
  // spare row is too small to halve, so y stays 0.
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},    {1920, 1080, {240, 0, 1440, 1080}},
      {1000, 1000, {0, 125, 1000, 750}}, {320, 240, {0, 0, 320, 240}},
      {641, 481, {0, 0, 641, 480}},
  };
  for (const Case& c : cases) {
    SharpScaler scaler;
    scaler.fit(c.width, c.height);
    EXPECT_EQ(scaler.destination(), c.expected) << c.width << " x " << c.height;
    // Only the fitted rectangle is painted; the border is left as it is.
    const auto output = paint_all(scaler, random_picture(1), c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= c.expected.x && x < c.expected.x + c.expected.width &&
                            y >= c.expected.y && y < c.expected.y + c.expected.height;
        // One comparison checks both directions: a pixel outside the fit that was painted fails,
        // and so does one inside that was missed.
        ASSERT_EQ(output[static_cast<std::size_t>(y * c.width + x)] == untouched, !inside)
            << c.width << " x " << c.height << " at " << x << "," << y;
      }
  }
}

// The width doubles exactly, but 960 / 400 is 2.4 rows for each source row, so some output rows
// have to mix two neighbours.
TEST(SharpScaler, KeepsPixelsSharpAtTwiceTheWidth) {
  SharpScaler scaler;
  scaler.fit(1280, 960);
  const Image source = random_picture(2);
  const auto output = paint_all(scaler, source, 1280, 960);
  EXPECT_EQ(testing::unsharp_rows(output.data(), 1280, source), "");
}

TEST(SharpScaler, AChangePaintedAloneMatchesPaintingEverything) {
  struct Case {
    int width, height;
    PictureRect changed;
  };
  // The changes include the bottom right cell, a full-width band, a full-height strip and the
  // whole picture, at whole and fractional scales, with 333 x 250 shrinking the picture.
  const Case cases[] = {
      {1280, 960, {32, 32, 8, 16}},    {1280, 960, {0, 0, 640, 400}},
      {1280, 960, {632, 384, 8, 16}},  {1024, 768, {200, 100, 40, 16}},
      {1920, 1080, {0, 192, 640, 16}}, {333, 250, {16, 16, 16, 16}},
      {2560, 1600, {624, 0, 16, 400}},
  };
  for (const Case& c : cases) {
    SharpScaler scaler;
    scaler.fit(c.width, c.height);
    const Image before = random_picture(3);
    Image after = before;
    const Image other = random_picture(4);
    // Only pixels inside the changed rectangle are replaced, which keeps the promise made to
    // paint() that nothing else differs.
    for (int y = c.changed.y; y < c.changed.y + c.changed.height; ++y)
      for (int x = c.changed.x; x < c.changed.x + c.changed.width; ++x)
        after.pixels[static_cast<std::size_t>(y * 640 + x)] =
            other.pixels[static_cast<std::size_t>(y * 640 + x)];
    auto output = paint_all(scaler, before, c.width, c.height);
    const SharpScaler::Rect painted = scaler.paint(after, c.changed, output.data(), c.width);
    // An output row can mix a changed source row with an unchanged one beside it. Painting only
    // the rows that lie wholly inside the change would leave old colours at its edges, and this
    // comparison would find them.
    EXPECT_EQ(output, paint_all(scaler, after, c.width, c.height))
        << c.width << " x " << c.height << " change at " << c.changed.x << "," << c.changed.y;
    // What it says it painted lies in the picture.
    const SharpScaler::Rect fitted = scaler.destination();
    EXPECT_TRUE(painted.width > 0 && painted.x >= fitted.x && painted.y >= fitted.y &&
                painted.x + painted.width <= fitted.x + fitted.width &&
                painted.y + painted.height <= fitted.y + fitted.height);
  }
}

}  // namespace
}  // namespace tw
