#include "host/raster.h"

// The browser build draws into the page's canvas and writes no PNG files: it has no libpng.
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "console/console.h"
#include "console/psf_font.h"

namespace tw {

namespace {

constexpr int image_width = 640;
constexpr int image_height = 400;
constexpr int cell_width = 8;
constexpr int cell_height = 16;
constexpr int cursor_cell_lines = 8;  // the cursor shape counts scan lines of an 8-line cell

constexpr std::uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colour numbers of pixel values 1-3 in graphics palettes 0 and 1.
constexpr int graphics_palettes[2][3] = {{2, 4, 6}, {3, 5, 15}};

void fill_cell(Image& image, int left, int top, std::uint32_t colour) {
  for (int y = 0; y < cell_height; ++y)
    std::fill_n(image.pixels.begin() + (top + y) * image.width + left, cell_width, colour);
}

bool cursor_covers(const CursorState& cursor, int glyph_row) {
  // Scan lines of the 8-line shape, each two rows of the 16-row cell. A shape whose first line is
  // below its last wraps round the cell, as the adapter draws it.
  const int line = glyph_row / (cell_height / cursor_cell_lines);
  const int first = cursor.first_scan_line & 7;
  const int last = cursor.last_scan_line & 7;
  return first <= last ? line >= first && line <= last : line >= first || line <= last;
}

void rasterize_text(const Console& console, bool blink_on, bool cursor_on, Image& image) {
  const BitmapFont& font = text_font();
  const DisplayState& display = console.display();
  const auto& video = console.video_memory();
  for (int row = 1; row <= text_rows; ++row) {
    for (int column = 1; column <= text_columns; ++column) {
      const std::size_t at = text_cell_offset(display.visual_page, row, column);
      const std::uint8_t ch = video[at];
      const std::uint8_t attribute = video[at + 1];
      const std::uint32_t fg = vga_palette[attribute & 15];
      const std::uint32_t bg = vga_palette[(attribute >> 4) & 7];
      const bool shown = !(attribute & 0x80) || blink_on;
      const int left = (column - 1) * cell_width;
      const int top = (row - 1) * cell_height;
      const bool cursor_here = cursor_on && display.cursor.visible &&
                               display.cursor.row == row && display.cursor.column == column;
      fill_cell(image, left, top, bg);
      for (int y = 0; y < cell_height; ++y) {
        std::uint32_t* line = image.pixels.data() + (top + y) * image.width + left;
        if (cursor_here && cursor_covers(display.cursor, y)) {
          std::fill_n(line, cell_width, fg);
          continue;
        }
        if (!shown) continue;
        for (int x = 0; x < cell_width; ++x)
          if (font.pixel(ch, x, y)) line[x] = fg;
      }
    }
  }
}

void rasterize_graphics(const Console& console, Image& image) {
  const DisplayState& display = console.display();
  const auto& video = console.video_memory();
  std::uint32_t colours[4] = {vga_palette[display.graphics_background & 15]};
  for (int value = 1; value <= 3; ++value)
    colours[value] = vga_palette[graphics_palettes[display.graphics_palette & 1][value - 1]];
  for (int y = 0; y < graphics_height; ++y) {
    const std::size_t row = graphics_row_offset(y);
    std::uint32_t* top = image.pixels.data() + 2 * y * image.width;
    std::uint32_t* bottom = top + image.width;
    for (int x = 0; x < graphics_width; ++x) {
      const std::uint8_t byte = video[row + static_cast<std::size_t>(x / 4)];
      const int value = (byte >> (6 - 2 * (x % 4))) & 3;
      top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = colours[value];
    }
  }
}

}  // namespace

std::uint32_t vga_colour(int index) { return vga_palette[index & 15]; }

Image rasterize(const Console& console, bool blink_on, bool cursor_on) {
  Image image;
  image.width = image_width;
  image.height = image_height;
  image.pixels.assign(static_cast<std::size_t>(image_width * image_height), 0);
  if (console.mode() == ScreenMode::graphics320)
    rasterize_graphics(console, image);
  else
    rasterize_text(console, blink_on, cursor_on, image);
  return image;
}

Image rasterize(const Console& console, bool blink_on) {
  return rasterize(console, blink_on, blink_on);
}

#ifndef __EMSCRIPTEN__
void write_png(const Image& image, const std::filesystem::path& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start PNG writer");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write PNG " + path.string());
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* source = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      row[3 * x] = static_cast<png_byte>(source[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path.string());
}

#endif

}  // namespace tw
