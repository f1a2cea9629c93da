// Graphics screen operations. (Being written: drawing, fills, blocks and 8 x 8 text.)
#include "console/console.h"
#include "console/errors.h"

namespace tw {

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

void Console::draw_line(int, int, int, int, int, LineShape, std::optional<std::uint16_t>) {
  raise_error(error_code::illegal_function_call, "draw_line not built");
}
void Console::draw_circle(int, int, int, int) {
  raise_error(error_code::illegal_function_call, "draw_circle not built");
}
void Console::flood_fill(int, int, int, int) {
  raise_error(error_code::illegal_function_call, "flood_fill not built");
}
GraphicsBlock Console::get_block(int, int, int, int) const {
  raise_error(error_code::illegal_function_call, "get_block not built");
}
void Console::put_block(int, int, const GraphicsBlock&, PutMode) {
  raise_error(error_code::illegal_function_call, "put_block not built");
}
void Console::put_graphics_char(std::uint8_t ch) {
  graphics_text_[static_cast<std::size_t>((display_.cursor.row - 1) * graphics_text_columns +
                                          display_.cursor.column - 1)] = static_cast<char>(ch);
}
void Console::scroll_graphics_text_window() {}

}  // namespace tw
