#pragma once
// Layout of the emulated CGA video memory: four 80 x 25 text pages of 4096 bytes, or one 320 x 200
// four-colour graphics screen in two row banks. Both views share the same 16 KiB, as on the
// adapter.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;
inline constexpr int text_pages = 4;
inline constexpr std::size_t text_page_bytes = 4096;
inline constexpr std::size_t text_cells_bytes = 4000;
inline constexpr int graphics_width = 320;
inline constexpr int graphics_height = 200;
inline constexpr int graphics_text_columns = 40;
inline constexpr int graphics_text_rows = 25;
inline constexpr std::size_t graphics_bank_offset = 8192;
inline constexpr std::size_t video_memory_bytes = 16384;
inline constexpr std::uint16_t colour_segment = 0xB800;
inline constexpr std::uint16_t mono_segment = 0xB000;

using VideoMemory = std::array<std::uint8_t, video_memory_bytes>;

// Offset of the character byte of cell (row, column), both from 1, on text page `page`.
constexpr std::size_t text_cell_offset(int page, int row, int column) {
  return static_cast<std::size_t>(page) * text_page_bytes +
         static_cast<std::size_t>((row - 1) * text_columns + (column - 1)) * 2;
}

// Offset of the byte holding pixel row y of the graphics screen (even rows in bank 0, odd in bank
// 1).
constexpr std::size_t graphics_row_offset(int y) {
  return (y % 2 == 0 ? 0 : graphics_bank_offset) + static_cast<std::size_t>(y / 2) * 80;
}

// Attribute byte for a set_colour foreground code (0-31, 16-31 blink) and background (0-7).
constexpr std::uint8_t text_attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                   (foreground >= 16 ? 0x80 : 0));
}

}  // namespace tw
