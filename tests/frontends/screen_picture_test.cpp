// The picture kept from frame to frame: after each change it is what a fresh rasterize gives, and
// the rectangles it reports are exactly the cells or blocks that changed.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <utility>

#include "console/console.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/raster.h"

namespace tw {

// gtest finds this through the namespace of its argument, so it has to stay in tw and outside the
// unnamed namespace. It makes a failed comparison show the rectangles as numbers.
void PrintTo(const PictureRect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

// Both phases default to true, so an empty {} in the case table means blink on and cursor on.
struct Phases {
  bool blink = true, cursor = true;
};

// The picture remembers what it drew last, so the result of update() depends on the calls before
// it as well as on the console.
struct ScreenPictureTest : ::testing::Test {
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  ScreenPicture picture;

  std::vector<PictureRect> update(Phases phases) {
    return picture.update(console, phases.blink, phases.cursor);
  }
  // ASSERT_EQ leaves only this helper, not the test that called it, so the caller carries on after
  // a mismatch.
  void expect_like_rasterize(Phases phases, const std::string& when) {
    const Image fresh = rasterize(console, phases.blink, phases.cursor);
    ASSERT_EQ(picture.image().pixels, fresh.pixels) << when;
  }
};

// Each case draws a start screen, updates once to set the baseline, makes one change and then
// compares the rectangles of the second update. Their order counts, since whole vectors are
// compared.
TEST_F(ScreenPictureTest, RedrawsOnlyWhatChangedAndSaysWhere) {
  struct Case {
    const char* what;
    std::function<void(Console&)> start;  // the screen drawn first
    Phases start_phases;
    std::function<void(Console&)> change;
    Phases phases;
    std::vector<PictureRect> expected;
  };
  const auto text_screen = [](Console& c) {
    c.set_mode(ScreenMode::text80);
    c.set_colour(7, 1);
    c.clear_screen();
    c.put_text_at(5, 10, "Tarnwick");
  };
  const auto blinking_word = [&](Console& c) {
    text_screen(c);
    // Colour 20 is 16 + 4, so these three characters blink. They are the only ones on the screen
    // that do, which is why a turn of the blink phase must report this word alone.
    c.set_colour(20, 0);
    c.put_text_at(12, 30, "gap");
  };
  const auto graphics_screen = [](Console& c) {
    c.set_mode(ScreenMode::graphics320);
    c.set_graphics_colour(1, 1);
  };
  // A text cell is 8 x 16 pixels, so row 3, column 5 starts at x = 4 * 8 = 32 and y = 2 * 16 = 32.
  // Graphics pixels are doubled and reported in blocks of 16 x 16: pixel (100, 50) lies at (200,
  // 100), in the block that starts at (192, 96).
  const Case cases[] = {
      {"nothing", text_screen, {}, [](Console&) {}, {}, {}},
      {"one character",
       text_screen,
       {},
       [](Console& c) { c.put_text_at(3, 5, "x"); },
       {},
       {{32, 32, 8, 16}}},
      {"the same character again",
       text_screen,
       {},
       [](Console& c) { c.put_text_at(5, 10, "T"); },
       {},
       {}},
      {"a word",
       text_screen,
       {},
       [](Console& c) { c.put_text_at(20, 1, "word"); },
       {},
       {{0, 304, 32, 16}}},
      {"a block of two rows becomes one rectangle",
       text_screen,
       {},
       [](Console& c) {
         // Both words cover columns 3 and 4, so the two row spans match in x and width and join
         // into one rectangle 32 high.
         c.put_text_at(2, 3, "ab");
         c.put_text_at(3, 3, "cd");
       },
       {},
       {{16, 16, 16, 32}}},
      {"two words on one row",
       text_screen,
       {},
       [](Console& c) {
         // Columns 1 and 80 have unchanged cells between them, so they stay two rectangles instead
         // of one as wide as the screen.
         c.put_text_at(1, 1, "a");
         c.put_text_at(1, 80, "b");
       },
       {},
       {{0, 0, 8, 16}, {632, 0, 8, 16}}},
      {"a colour only",
       text_screen,
       {},
       [](Console& c) { c.video_memory()[text_cell_offset(0, 5, 10) + 1] = 0x4E; },
       {},
       {{72, 64, 8, 16}}},
      {"the blink phase turns",
       blinking_word,
       {true, true},
       [](Console&) {},
       {false, true},
       {{232, 176, 24, 16}}},
      {"the cursor phase turns",
       [&](Console& c) {
         // The true argument shows the cursor; without it a turn of the cursor phase would change
         // nothing.
         text_screen(c);
         c.locate(7, 2, true);
       },
       {true, true},
       [](Console&) {},
       {true, false},
       {{8, 96, 8, 16}}},
      {"the cursor moves",
       [&](Console& c) {
         // A move touches two cells, the one left behind and the one reached. Column 3 between
         // them is unchanged and keeps them apart.
         text_screen(c);
         c.locate(7, 2, true);
       },
       {},
       [](Console& c) { c.locate(7, 4, true); },
       {},
       {{8, 96, 8, 16}, {24, 96, 8, 16}}},
      {"the cursor changes its shape",
       [&](Console& c) {
         // The cursor stays in its cell and only its shape differs, so comparing positions alone
         // would miss this change.
         text_screen(c);
         c.locate(7, 2, true);
       },
       {},
       [](Console& c) { c.locate(7, 2, true, 0, 7); },
       {},
       {{8, 96, 8, 16}}},
      {"another page shown",
       text_screen,
       {},
       [](Console& c) {
         // Page 1 is cleared in the colours still set from the start screen, so its blanks look
         // like those of page 0. Only the eight cells of "Tarnwick" differ, 64 pixels wide.
         c.set_pages(1, 1);
         c.clear_screen();
       },
       {},
       {{72, 64, 64, 16}}},
      {"one graphics pixel",
       graphics_screen,
       {},
       [](Console& c) { c.pset(100, 50, 3); },
       {},
       {{192, 96, 16, 16}}},
      {"a graphics line across two blocks",
       graphics_screen,
       {},
       [](Console& c) {
         // Pixels 15 and 16 fall on either side of a block edge, so two neighbouring blocks change
         // and are reported as one rectangle 32 wide.
         c.pset(15, 0, 2);
         c.pset(16, 0, 2);
       },
       {},
       {{16, 0, 32, 16}}},
      {"the graphics palette",
       graphics_screen,
       {},
       [](Console& c) { c.set_graphics_colour(1, 0); },
       {},
       {{0, 0, 640, 400}}},
      {"text to graphics",
       text_screen,
       {},
       [](Console& c) { c.set_mode(ScreenMode::graphics320); },
       {},
       {{0, 0, 640, 400}}},
      {"graphics to text",
       graphics_screen,
       {},
       [](Console& c) { c.set_mode(ScreenMode::text80); },
       {},
       {{0, 0, 640, 400}}},
  };
  for (const Case& c : cases) {
    ScreenPicture fresh_picture;
    // The new picture has nothing kept from the previous case. The console does carry over, which
    // is why each start function sets its own mode.
    std::swap(picture, fresh_picture);
    c.start(console);
    update(c.start_phases);
    c.change(console);
    EXPECT_EQ(update(c.phases), c.expected) << c.what;
    expect_like_rasterize(c.phases, c.what);
  }
}

TEST_F(ScreenPictureTest, StaysLikeAFreshRasterizeThroughRandomChanges) {
  // The fixed seed repeats the same changes on each run, so a step number in a failure message can
  // be reproduced.
  std::mt19937 random(29);
  for (const ScreenMode mode : {ScreenMode::text80, ScreenMode::graphics320}) {
    console.set_mode(mode);
    // In the second round this is still the last text picture, so the first graphics step is also
    // checked across the change of mode.
    Image before = picture.image();
    for (int step = 0; step < 300; ++step) {
      // A few bytes anywhere in video memory, the cursor and the phases.
      VideoMemory& video = console.video_memory();
      // The count may be 0, which leaves steps where only the phases or the cursor can differ. The
      // bytes may also land in memory that is not on show.
      for (int i = std::uniform_int_distribution(0, 6)(random); i > 0; --i)
        video[std::uniform_int_distribution<std::size_t>(0, video.size() - 1)(random)] =
            static_cast<std::uint8_t>(random());
      // Multiples of 7 are even and odd in turn, so the cursor is shown at step 0, hidden at step
      // 7, shown at step 14 and so on.
      if (mode == ScreenMode::text80 && step % 7 == 0)
        console.locate(std::uniform_int_distribution(1, 25)(random),
                       std::uniform_int_distribution(1, 80)(random), step % 2 == 0);
      const Phases phases{random() % 2 == 0, random() % 2 == 0};
      const std::vector<PictureRect> rects = update(phases);
      expect_like_rasterize(phases, "step " + std::to_string(step));
      // Every pixel that changed lies in exactly one rectangle; none lies outside the picture.
      std::vector<int> covered(before.pixels.size(), 0);
      for (const PictureRect& r : rects) {
        // This has to come before the counting below, which uses the rectangle's pixels as indexes
        // into covered.
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 640 && r.y + r.height <= 400);
        for (int y = r.y; y < r.y + r.height; ++y)
          for (int x = r.x; x < r.x + r.width; ++x)
            ++covered[static_cast<std::size_t>(y * 640 + x)];
      }
      for (std::size_t at = 0; at < covered.size(); ++at) {
        ASSERT_LE(covered[at], 1) << "rectangles overlap at step " << step;
        // Only one direction is required: a rectangle may hold unchanged pixels, since whole cells
        // are reported, but a changed pixel may not be left out.
        if (picture.image().pixels[at] != before.pixels[at]) {
          ASSERT_EQ(covered[at], 1) << "a changed pixel outside the rectangles at step " << step;
        }
      }
      before = picture.image();
    }
  }
}

TEST(BoundingRect, HoldsEveryRectangle) {
  struct Case {
    const char* what;
    std::vector<PictureRect> rects;
    PictureRect expected;
  };
  // The expected sizes come from the outer edges. In the last case the right edge is 80 + 8 = 88
  // and the left is 16, giving width 72; the bottom is 32 + 16 = 48 and the top 0. An empty list
  // gives a default rectangle.
  const Case cases[] = {
      {"none", {}, {}},
      {"one", {{8, 16, 24, 16}}, {8, 16, 24, 16}},
      {"one far right on a row below one far left",
       {{0, 16, 8, 16}, {600, 48, 40, 32}},
       {0, 16, 640, 64}},
      {"a later one reaches further left and higher",
       {{80, 32, 8, 16}, {16, 0, 8, 8}},
       {16, 0, 72, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bounding_rect(c.rects), c.expected);
  }
}

}  // namespace
}  // namespace tw
