#pragma once
// The one rasterizer: video memory to pixels, shared by the window, the browser and the
// screenshots.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "console/video_memory.h"

namespace tw {

class Console;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row
};

// The standard 16-colour VGA palette, 0x00RRGGBB.
std::uint32_t vga_colour(int index);

// The visible screen at 640 x 400: text as 80 x 25 cells of 8 x 16, graphics pixels doubled.
// `blink_on` is the visible phase of blinking characters and of the cursor.
Image rasterize(const Console& console, bool blink_on = true);
// The same with the cursor in its own phase (the window blinks the cursor faster than characters).
Image rasterize(const Console& console, bool blink_on, bool cursor_on);

// A rectangle of the 640 x 400 picture, in pixels.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The smallest rectangle holding all of `rects` (of width 0 when there are none).
PictureRect bounding_rect(const std::vector<PictureRect>& rects);

// The picture kept from frame to frame: each update redraws only what changed since the last (the
// text cells whose character, attribute, blink phase or cursor changed; the 8 x 8 blocks of a
// graphics screen whose video memory changed; everything after a change of mode or palette), and
// says which rectangles it redrew. The picture is always what rasterize() gives for the same
// phases.
class ScreenPicture {
 public:
  ScreenPicture();

  // Brings the picture up to the console's visible screen; returns the rectangles redrawn, in
  // rows from the top, none overlapping (empty when nothing changed).
  const std::vector<PictureRect>& update(const Console& console, bool blink_on, bool cursor_on);
  const Image& image() const { return image_; }
  // The next update redraws the whole picture.
  void redraw_all() { drawn_valid_ = false; }

 private:
  void update_text(const Console& console, bool blink_on, bool cursor_on, bool all);
  void update_graphics(const Console& console, bool all);
  // The rectangles of the marked cells of a grid of `columns` x `rows` cells of the given size.
  void collect_rects(int columns, int rows, int cell_width, int cell_height);

  Image image_;
  bool drawn_valid_ = false;
  bool drawn_text_ = true;
  int drawn_palette_key_ = -1;
  // What each text cell shows as drawn (character, attribute, phase and cursor), and the video
  // memory of the graphics screen as drawn.
  std::array<std::uint32_t, text_rows * text_columns> drawn_cells_{};
  VideoMemory drawn_video_{};
  std::array<bool, text_rows * text_columns> changed_{};
  std::vector<PictureRect> rects_;
};

void write_png(const Image& image, const std::filesystem::path& path);

}  // namespace tw
