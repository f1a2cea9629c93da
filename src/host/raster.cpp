#include "host/raster.h"

// The browser build draws into the page's canvas and writes no PNG files: it has no libpng.
#ifndef __EMSCRIPTEN__
#include <png.h>

#include "host/png_library.h"
#endif

#include <algorithm>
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

bool cursor_covers(const CursorState& cursor, int glyph_row) {
  // Scan lines of the 8-line shape, each two rows of the 16-row cell. A shape whose first line is
  // below its last wraps round the cell, as the adapter draws it.
  const int line = glyph_row / (cell_height / cursor_cell_lines);
  const int first = cursor.first_scan_line & 7;
  const int last = cursor.last_scan_line & 7;
  return first <= last ? line >= first && line <= last : line >= first || line <= last;
}

// What a text cell shows, as one number: equal numbers draw equal pixels. Bit 31 is never set, so
// a cell marked with it is drawn whatever it holds.
constexpr std::uint32_t never_drawn = 0x8000'0000;
std::uint32_t text_cell_look(std::uint8_t ch, std::uint8_t attribute, bool shown,
                             const CursorState* cursor) {
  std::uint32_t look = ch | attribute << 8 | (shown ? 1u : 0u) << 16;
  if (cursor != nullptr)
    look |= 1u << 17 | static_cast<std::uint32_t>(cursor->first_scan_line & 7) << 18 |
            static_cast<std::uint32_t>(cursor->last_scan_line & 7) << 21;
  return look;
}

// One 8 x 16 cell: the background, then the glyph unless blinking hides it, the cursor (when it is
// drawn here) over both.
void draw_text_cell(Image& image, int row, int column, std::uint8_t ch, std::uint8_t attribute,
                    bool shown, const CursorState* cursor) {
  const BitmapFont& font = text_font();
  const std::uint32_t fg = vga_palette[attribute & 15];
  const std::uint32_t bg = vga_palette[(attribute >> 4) & 7];
  const int left = (column - 1) * cell_width;
  const int top = (row - 1) * cell_height;
  for (int y = 0; y < cell_height; ++y) {
    std::uint32_t* line = image.pixels.data() + (top + y) * image.width + left;
    if (cursor != nullptr && cursor_covers(*cursor, y)) {
      std::fill_n(line, cell_width, fg);
      continue;
    }
    std::fill_n(line, cell_width, bg);
    if (!shown) continue;
    for (int x = 0; x < cell_width; ++x)
      if (font.pixel(ch, x, y)) line[x] = fg;
  }
}

// Graphics pixels come in blocks of 8 x 8 (16 x 16 in the picture): 2 bytes of 8 rows.
constexpr int block_pixels = 8;
constexpr int block_columns = graphics_width / block_pixels;
constexpr int block_rows = graphics_height / block_pixels;
constexpr int block_bytes_per_row = block_pixels / 4;

bool graphics_block_differs(const VideoMemory& a, const VideoMemory& b, int block_x, int block_y) {
  for (int y = block_y * block_pixels; y < (block_y + 1) * block_pixels; ++y) {
    const std::size_t at =
        graphics_row_offset(y) + static_cast<std::size_t>(block_x * block_bytes_per_row);
    if (a[at] != b[at] || a[at + 1] != b[at + 1]) return true;
  }
  return false;
}

// The four colours of the graphics screen's pixel values, and a number that changes with them.
struct GraphicsColours {
  std::uint32_t colours[4];
  int key;
};
GraphicsColours graphics_colours(const DisplayState& display) {
  GraphicsColours result{{vga_palette[display.graphics_background & 15]},
                         (display.graphics_background & 15) | (display.graphics_palette & 1) << 4};
  for (int value = 1; value <= 3; ++value)
    result.colours[value] = vga_palette[graphics_palettes[display.graphics_palette & 1][value - 1]];
  return result;
}

// One block of the graphics screen, each pixel doubled both ways.
void draw_graphics_block(Image& image, const VideoMemory& video, const std::uint32_t colours[4],
                         int block_x, int block_y) {
  for (int y = block_y * block_pixels; y < (block_y + 1) * block_pixels; ++y) {
    const std::size_t row = graphics_row_offset(y);
    std::uint32_t* top = image.pixels.data() + 2 * y * image.width;
    std::uint32_t* bottom = top + image.width;
    for (int x = block_x * block_pixels; x < (block_x + 1) * block_pixels; ++x) {
      const std::uint8_t byte = video[row + static_cast<std::size_t>(x / 4)];
      const int value = (byte >> (6 - 2 * (x % 4))) & 3;
      top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = colours[value];
    }
  }
}

}  // namespace

std::uint32_t vga_colour(int index) { return vga_palette[index & 15]; }

PictureRect bounding_rect(const std::vector<PictureRect>& rects) {
  if (rects.empty()) return {};
  int left = rects[0].x, top = rects[0].y, right = left, bottom = top;
  for (const PictureRect& rect : rects) {
    left = std::min(left, rect.x);
    top = std::min(top, rect.y);
    right = std::max(right, rect.x + rect.width);
    bottom = std::max(bottom, rect.y + rect.height);
  }
  return {left, top, right - left, bottom - top};
}

ScreenPicture::ScreenPicture() {
  image_.width = image_width;
  image_.height = image_height;
  image_.pixels.assign(static_cast<std::size_t>(image_width * image_height), 0);
}

const std::vector<PictureRect>& ScreenPicture::update(const Console& console, bool blink_on,
                                                      bool cursor_on) {
  rects_.clear();
  changed_.fill(false);
  const bool text = console.mode() != ScreenMode::graphics320;
  const bool all = !drawn_valid_ || text != drawn_text_;
  drawn_valid_ = true;
  drawn_text_ = text;
  if (text)
    update_text(console, blink_on, cursor_on, all);
  else
    update_graphics(console, all);
  return rects_;
}

void ScreenPicture::update_text(const Console& console, bool blink_on, bool cursor_on, bool all) {
  const DisplayState& display = console.display();
  const auto& video = console.video_memory();
  const bool cursor_shown = cursor_on && display.cursor.visible;
  for (int row = 1; row <= text_rows; ++row) {
    for (int column = 1; column <= text_columns; ++column) {
      const std::size_t at = text_cell_offset(display.visual_page, row, column);
      const std::uint8_t ch = video[at];
      const std::uint8_t attribute = video[at + 1];
      const bool shown = !(attribute & 0x80) || blink_on;
      const CursorState* cursor =
          cursor_shown && display.cursor.row == row && display.cursor.column == column
              ? &display.cursor
              : nullptr;
      const std::uint32_t look = text_cell_look(ch, attribute, shown, cursor);
      const std::size_t cell = static_cast<std::size_t>((row - 1) * text_columns + column - 1);
      if (!all && drawn_cells_[cell] == look) continue;
      drawn_cells_[cell] = look;
      draw_text_cell(image_, row, column, ch, attribute, shown, cursor);
      changed_[cell] = true;
    }
  }
  collect_rects(text_columns, text_rows, cell_width, cell_height);
}

void ScreenPicture::update_graphics(const Console& console, bool all) {
  const VideoMemory& video = console.video_memory();
  const GraphicsColours colours = graphics_colours(console.display());
  if (colours.key != drawn_palette_key_) all = true;
  drawn_palette_key_ = colours.key;
  for (int block_y = 0; block_y < block_rows; ++block_y) {
    for (int block_x = 0; block_x < block_columns; ++block_x) {
      if (!all && !graphics_block_differs(video, drawn_video_, block_x, block_y)) continue;
      draw_graphics_block(image_, video, colours.colours, block_x, block_y);
      changed_[static_cast<std::size_t>(block_y * block_columns + block_x)] = true;
    }
  }
  drawn_video_ = video;
  // The text cells are drawn again when the screen goes back to text.
  drawn_cells_.fill(never_drawn);
  collect_rects(block_columns, block_rows, 2 * block_pixels, 2 * block_pixels);
}

void ScreenPicture::collect_rects(int columns, int rows, int cell_w, int cell_h) {
  // Runs of marked cells along each row; a run under one of the same columns in the row above
  // lengthens that rectangle instead.
  std::vector<std::size_t> above, here;  // rects_ of the previous row's runs, and of this row's
  for (int row = 0; row < rows; ++row) {
    here.clear();
    std::size_t next_above = 0;
    for (int column = 0; column < columns;) {
      if (!changed_[static_cast<std::size_t>(row * columns + column)]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < columns && changed_[static_cast<std::size_t>(row * columns + end)]) ++end;
      const PictureRect run{column * cell_w, row * cell_h, (end - column) * cell_w, cell_h};
      while (next_above < above.size() && rects_[above[next_above]].x < run.x) ++next_above;
      if (next_above < above.size() && rects_[above[next_above]].x == run.x &&
          rects_[above[next_above]].width == run.width) {
        rects_[above[next_above]].height += cell_h;
        here.push_back(above[next_above]);
      } else {
        here.push_back(rects_.size());
        rects_.push_back(run);
      }
      column = end;
    }
    std::swap(above, here);
  }
}

Image rasterize(const Console& console, bool blink_on, bool cursor_on) {
  ScreenPicture picture;
  picture.update(console, blink_on, cursor_on);
  return picture.image();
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
    const std::string missing = png_library_error();
    throw std::runtime_error("cannot start PNG writer" + (missing.empty() ? "" : ": " + missing));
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
