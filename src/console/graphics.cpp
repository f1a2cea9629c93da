// Graphics screen operations on the 320 x 200 four-colour screen: points, lines and boxes with an
// optional dash pattern, circles, the border fill, block get and put, and 8 x 8 text.
//
// Coordinates follow the PC's integer range (-32768..32767; beyond that is an overflow, error 6),
// and everything that falls off the screen is clipped, except block get and put, which must fit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/psf_font.h"

namespace tw {

namespace {

constexpr int coordinate_min = -32768;
constexpr int coordinate_max = 32767;
constexpr int graphics_row_bytes = graphics_width / 4;
constexpr int glyph_size = 8;  // 8 x 8 pixel cells of text on the graphics screen

bool on_screen(int x, int y) {
  return x >= 0 && x < graphics_width && y >= 0 && y < graphics_height;
}

void check_coordinate(int value, const char* what) {
  if (value < coordinate_min || value > coordinate_max)
    raise_error(error_code::overflow, std::string(what) + " " + std::to_string(value));
}

void check_colour(int colour, const char* what) {
  if (colour < 0 || colour > 3)
    raise_error(error_code::illegal_function_call,
                std::string(what) + " colour " + std::to_string(colour));
}

// The dash pattern of a line: bit 15 decides the first pixel plotted, bit 14 the next, and so on,
// cycling; a 0 bit leaves its pixel as it was. One mask runs along all sides of a box.
class DashPattern {
 public:
  explicit DashPattern(std::uint16_t pattern) : pattern_(pattern) {}
  bool next() {
    const bool draw = (pattern_ & mask_) != 0;
    mask_ = mask_ == 1 ? 0x8000 : static_cast<std::uint16_t>(mask_ >> 1);
    return draw;
  }

 private:
  std::uint16_t pattern_;
  std::uint16_t mask_ = 0x8000;
};

// Graphics statements are illegal on the text screen, whose memory they would overwrite.
void require_graphics_mode(const Console& console, const char* operation) {
  if (console.mode() != ScreenMode::graphics320)
    raise_error(error_code::illegal_function_call, std::string(operation) + " in text mode");
}

void plot_line(Console& console, int x1, int y1, int x2, int y2, int colour, DashPattern* dash) {
  // Bresenham along the major axis, both end points included. Off-screen pixels are stepped over
  // (pset clips them) so that a dash pattern keeps its phase where the line re-enters the screen;
  // the coordinate range bounds the walk to 65536 steps.
  const long dx = std::labs(static_cast<long>(x2) - x1);
  const long dy = std::labs(static_cast<long>(y2) - y1);
  const int step_x = x2 >= x1 ? 1 : -1;
  const int step_y = y2 >= y1 ? 1 : -1;
  const long steps = std::max(dx, dy);
  long error = steps / 2;
  int x = x1;
  int y = y1;
  for (long i = 0; i <= steps; ++i) {
    if (dash == nullptr || dash->next()) console.pset(x, y, colour);
    if (dx >= dy) {
      x += step_x;
      error -= dy;
      if (error < 0) {
        y += step_y;
        error += dx;
      }
    } else {
      y += step_y;
      error -= dx;
      if (error < 0) {
        x += step_x;
        error += dy;
      }
    }
  }
}

}  // namespace

int Console::point(int x, int y) const {
  if (x < 0 || x >= graphics_width || y < 0 || y >= graphics_height) return -1;
  const std::uint8_t byte = video_[graphics_row_offset(y) + static_cast<std::size_t>(x / 4)];
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

void Console::pset(int x, int y, int colour) {
  if (x < 0 || x >= graphics_width || y < 0 || y >= graphics_height) return;
  std::uint8_t& byte = video_[graphics_row_offset(y) + static_cast<std::size_t>(x / 4)];
  const int shift = 6 - 2 * (x % 4);
  byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
  mark_changed();
}

void Console::draw_line(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                        std::optional<std::uint16_t> dash_pattern) {
  require_graphics_mode(*this, "line");
  for (int value : {x1, y1, x2, y2}) check_coordinate(value, "line coordinate");
  check_colour(colour, "line");
  std::optional<DashPattern> dash;
  if (dash_pattern && shape != LineShape::filled_box) dash.emplace(*dash_pattern);
  DashPattern* dash_ptr = dash ? &*dash : nullptr;

  if (shape == LineShape::line) {
    plot_line(*this, x1, y1, x2, y2, colour, dash_ptr);
    mark_changed();
    return;
  }
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  if (shape == LineShape::filled_box) {
    forget_xor_blocks_within({left, top, right - left + 1, bottom - top + 1});
    const int clip_left = std::max(left, 0);
    const int clip_right = std::min(right, graphics_width - 1);
    for (int y = std::max(top, 0); y <= std::min(bottom, graphics_height - 1); ++y)
      for (int x = clip_left; x <= clip_right; ++x) pset(x, y, colour);
  } else {
    // The outline: top row, bottom row, then the left and right columns between them, each pixel
    // once, so that the dash pattern counts every corner a single time.
    plot_line(*this, left, top, right, top, colour, dash_ptr);
    if (bottom != top) plot_line(*this, left, bottom, right, bottom, colour, dash_ptr);
    if (bottom - top >= 2) {
      plot_line(*this, left, top + 1, left, bottom - 1, colour, dash_ptr);
      if (right != left) plot_line(*this, right, top + 1, right, bottom - 1, colour, dash_ptr);
    }
  }
  mark_changed();
}

void Console::draw_circle(int x, int y, int radius, int colour) {
  // The screen's pixels are taller than wide, so a round circle is an ellipse in pixels: the
  // horizontal radius is `radius`, the vertical radius radius x 5/6 (the 4:3 display over
  // 320 x 200 pixels), cut to a whole number. Cutting rather than rounding keeps a radius-9 token
  // within rows y - 7 to y + 7, the square that the board game saves and restores around it.
  // The curve is the midpoint ellipse, drawn in all four quadrants alike.
  require_graphics_mode(*this, "circle");
  check_coordinate(x, "circle centre");
  check_coordinate(y, "circle centre");
  check_coordinate(radius, "circle radius");
  check_colour(colour, "circle");
  if (radius < 0) raise_error(error_code::illegal_function_call, "circle radius");
  const long long rx = radius;
  const long long ry = static_cast<long long>(radius) * 5 / 6;
  auto plot4 = [&](long long dx, long long dy) {
    const int px = static_cast<int>(dx);
    const int py = static_cast<int>(dy);
    pset(x + px, y + py, colour);
    pset(x - px, y + py, colour);
    pset(x + px, y - py, colour);
    pset(x - px, y - py, colour);
  };
  if (radius == 0) {
    pset(x, y, colour);
    mark_changed();
    return;
  }
  // Decisions are the ellipse function b2 x2 + a2 y2 - a2 b2 at the midpoint between the two
  // candidate pixels, scaled by 4 to stay in whole numbers. With radii up to 32767 the terms stay
  // below 2^63.
  const long long a2 = rx * rx;
  const long long b2 = ry * ry;
  long long px = 0;
  long long py = ry;
  plot4(px, py);
  while (b2 * (px + 1) < a2 * py) {  // region 1: the slope is gentler than 1
    const long long f =
        4 * b2 * (px + 1) * (px + 1) + a2 * (2 * py - 1) * (2 * py - 1) - 4 * a2 * b2;
    ++px;
    if (f > 0) --py;
    plot4(px, py);
  }
  while (py > 0) {  // region 2: steeper than 1, down to the horizontal axis
    const long long f =
        b2 * (2 * px + 1) * (2 * px + 1) + 4 * a2 * (py - 1) * (py - 1) - 4 * a2 * b2;
    --py;
    if (f < 0 && px < rx) ++px;
    plot4(px, py);
  }
  // Region 1 can end before x reaches the radius on very flat curves: close the horizontal ends.
  while (px < rx) plot4(++px, 0);
  mark_changed();
}

void Console::flood_fill(int x, int y, int paint_colour, int border_colour) {
  // Paints every pixel reachable from (x, y) through pixels that are not the border colour (up,
  // down, left, right), as the PC's border fill does. Scanline fill over an explicit stack of
  // seeds, with a map of pixels already filled so that pixels that had the paint colour are crossed
  // once and never again: memory is bounded by the screen size.
  require_graphics_mode(*this, "paint");
  check_colour(paint_colour, "paint");
  check_colour(border_colour, "paint border");
  if (!on_screen(x, y) || point(x, y) == border_colour) return;
  std::vector<bool> filled(static_cast<std::size_t>(graphics_width * graphics_height), false);
  auto open = [&](int px, int py) {
    return !filled[static_cast<std::size_t>(py * graphics_width + px)] &&
           point(px, py) != border_colour;
  };
  struct Seed {
    int x;
    int y;
  };
  std::vector<Seed> seeds{{x, y}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < graphics_width - 1 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      pset(px, seed.y, paint_colour);
      filled[static_cast<std::size_t>(seed.y * graphics_width + px)] = true;
    }
    for (int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= graphics_height) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool is_open = open(px, ny);
        if (is_open && !in_run) seeds.push_back({px, ny});
        in_run = is_open;
      }
    }
  }
  mark_changed();
}

GraphicsBlock Console::get_block(int x1, int y1, int x2, int y2) const {
  require_graphics_mode(*this, "get");
  if (!on_screen(x1, y1) || !on_screen(x2, y2))
    raise_error(error_code::illegal_function_call, "get outside the screen");
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  GraphicsBlock block;
  block.width = std::abs(x2 - x1) + 1;
  block.height = std::abs(y2 - y1) + 1;
  block.pixels.reserve(static_cast<std::size_t>(block.width * block.height));
  for (int y = top; y < top + block.height; ++y)
    for (int x = left; x < left + block.width; ++x)
      block.pixels.push_back(static_cast<std::uint8_t>(point(x, y)));
  return block;
}

void Console::put_block(int x, int y, const GraphicsBlock& block, PutMode mode) {
  require_graphics_mode(*this, "put");
  if (block.width <= 0 || block.height <= 0 ||
      block.pixels.size() != static_cast<std::size_t>(block.width) * block.height)
    raise_error(error_code::illegal_function_call, "put of an empty block");
  if (x < 0 || y < 0 || static_cast<long>(x) + block.width > graphics_width ||
      static_cast<long>(y) + block.height > graphics_height)
    raise_error(error_code::illegal_function_call, "put outside the screen");
  // Whether the place held anything before the put, and after it.
  bool was_blank = true, left_blank = true;
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      const int c = block.pixels[static_cast<std::size_t>(row * block.width + column)] & 3;
      const int old = point(x + column, y + row);
      was_blank = was_blank && old == 0;
      int colour = c;
      switch (mode) {
        case PutMode::or_bits: colour = old | c; break;
        case PutMode::and_bits: colour = old & c; break;
        case PutMode::inverted: colour = 3 - c; break;
        case PutMode::overwrite: colour = c; break;
        case PutMode::xor_bits: colour = old ^ c; break;
      }
      left_blank = left_blank && colour == 0;
      pset(x + column, y + row, colour);
    }
  }
  // An XOR put on blank ground draws the block as it is, and one that leaves blank ground has put
  // a block over itself to erase it: neither is a cursor over the picture.
  const bool cursor = mode == PutMode::xor_bits && !was_blank && !left_blank;
  if (!cursor) forget_xor_blocks_within({x, y, block.width, block.height});
  if (cursor) {
    // A put at a place that already holds one takes it away; a new place adds one. Only the last
    // few are kept: a cursor is one, or a handful.
    constexpr std::size_t kept_blocks = 16;
    const PixelRect rect{x, y, block.width, block.height};
    const auto found = std::find(xor_blocks_.begin(), xor_blocks_.end(), rect);
    if (found != xor_blocks_.end()) {
      xor_blocks_.erase(found);
    } else {
      if (xor_blocks_.size() == kept_blocks) xor_blocks_.erase(xor_blocks_.begin());
      xor_blocks_.push_back(rect);
    }
  }
  mark_changed();
}

void Console::forget_xor_blocks_within(const PixelRect& covered) {
  std::erase_if(xor_blocks_, [&](const PixelRect& block) {
    return block.left >= covered.left && block.top >= covered.top &&
           block.left + block.width <= covered.left + covered.width &&
           block.top + block.height <= covered.top + covered.height;
  });
}

void Console::put_graphics_char(std::uint8_t ch) {
  // The 8 x 8 glyph in colour 3 on colour 0, filling its whole cell.
  const int row = display_.cursor.row;
  const int column = display_.cursor.column;
  const BitmapFont& font = graphics_font();
  const std::vector<std::uint8_t>& glyph = font.glyphs[ch];
  const int x0 = glyph_size * (column - 1);
  const int y0 = glyph_size * (row - 1);
  for (int gy = 0; gy < glyph_size; ++gy) {
    const std::uint8_t bits = static_cast<std::size_t>(gy) < glyph.size() ? glyph[gy] : 0;
    for (int gx = 0; gx < glyph_size; ++gx) pset(x0 + gx, y0 + gy, (bits >> (7 - gx)) & 1 ? 3 : 0);
  }
}

void Console::scroll_graphics_text_window() {
  // Text rows 1-24 are pixel rows 0-191: each bank moves up by 4 of its rows (8 pixel rows in all),
  // and the pixel rows of text row 24 are blanked. Text row 25 stays.
  constexpr int window_rows = graphics_text_rows - 1;
  constexpr std::size_t bank_rows_per_text_row = glyph_size / 2;
  constexpr std::size_t text_row_bytes = bank_rows_per_text_row * graphics_row_bytes;
  constexpr std::size_t window_bytes = window_rows * text_row_bytes;
  for (std::size_t bank : {std::size_t{0}, graphics_bank_offset}) {
    std::uint8_t* base = video_.data() + bank;
    std::memmove(base, base + text_row_bytes, window_bytes - text_row_bytes);
    std::memset(base + window_bytes - text_row_bytes, 0, text_row_bytes);
  }
  mark_changed();
}

}  // namespace tw
