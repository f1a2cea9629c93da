#pragma once
// The one rasterizer: video memory to pixels, shared by the window and the headless screenshot.

#include <cstdint>
#include <filesystem>
#include <vector>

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

void write_png(const Image& image, const std::filesystem::path& path);

}  // namespace tw
