/*
 * Turns video memory into strings without drawing pixels. screen_row picks its source by screen
 * mode and dump_text builds on it, while dump_cells reads the memory itself because it needs the
 * attributes too.
 */
#include "host/screen_dump.h"

#include <cstdio>

#include "console/console.h"
#include "console/cp437.h"
#include "console/graphics_text.h"

namespace tw {

std::string screen_row(const Console& console, int row) {
  std::string bytes;
  if (console.mode() == ScreenMode::graphics320) {
    bytes = graphics_text_row(console.video_memory(), row);
    // Blanks stand in for the columns beyond the graphics text grid, 80 - 40 = 40 of them, so
    // callers get full-width rows in either mode.
    bytes.append(text_columns - graphics_text_columns, ' ');
    return bytes;
  }
  const auto& video = console.video_memory();
  for (int c = 1; c <= text_columns; ++c)
    bytes.push_back(static_cast<char>(video[text_cell_offset(console.visual_page(), row, c)]));
  return bytes;
}

std::string dump_text(const Console& console) {
  std::string out;
  for (int r = 1; r <= text_rows; ++r) {
    std::string row = screen_row(console, r);
    // NUL shows as a blank, as on the screen.
    for (char& c : row)
      if (c == '\0') c = ' ';
    out += cp437_to_utf8(row);
    out += '\n';
  }
  return out;
}

std::string dump_cells(const Console& console) {
  std::string out;
  const auto& video = console.video_memory();
  char cell[8];
  for (int r = 1; r <= text_rows; ++r) {
    for (int c = 1; c <= text_columns; ++c) {
      const std::size_t at = text_cell_offset(console.visual_page(), r, c);
      // Bytes 0x41 and 0x07 give "4107"; four digits and the closing NUL fit the buffer.
      std::snprintf(cell, sizeof cell, "%02X%02X", video[at], video[at + 1]);
      if (c > 1) out += ' ';
      out += cell;
    }
    out += '\n';
  }
  return out;
}

}  // namespace tw
