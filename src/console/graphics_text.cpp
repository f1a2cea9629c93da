#include "console/graphics_text.h"

#include <algorithm>
#include <unordered_map>

#include "console/console.h"
#include "console/psf_font.h"

namespace tw {

namespace {

constexpr int cell_size = 8;

bool counts_as_text(int ch) { return ch != 0 && ch != ' ' && ch != 255 && (ch < 176 || ch > 223); }

// Glyph bits (row 0 in the top byte, the leftmost pixel in bit 7 of its byte) -> character. Where
// two characters share a glyph the lower one reads.
const std::unordered_map<std::uint64_t, std::uint8_t>& glyph_characters() {
  static const std::unordered_map<std::uint64_t, std::uint8_t> table = [] {
    std::unordered_map<std::uint64_t, std::uint8_t> map;
    const BitmapFont& font = graphics_font();
    for (int ch = 255; ch >= 1; --ch) {
      if (!counts_as_text(ch)) continue;
      std::uint64_t bits = 0;
      for (int y = 0; y < cell_size; ++y) {
        const auto& glyph = font.glyphs[static_cast<std::size_t>(ch)];
        bits = bits << 8 | (static_cast<std::size_t>(y) < glyph.size() ? glyph[y] : 0);
      }
      map[bits] = static_cast<std::uint8_t>(ch);
    }
    return map;
  }();
  return table;
}

}  // namespace

std::optional<GraphicsTextCell> graphics_text_cell(const VideoMemory& video, int row, int column) {
  if (row < 1 || row > graphics_text_rows || column < 1 || column > graphics_text_columns)
    return std::nullopt;
  // A cell is two bytes (eight 2-bit pixels) on each of its eight pixel rows.
  int first = -1, second = -1;
  std::uint64_t bits_of_first = 0;
  for (int y = 0; y < cell_size; ++y) {
    const std::size_t at =
        graphics_row_offset((row - 1) * cell_size + y) + static_cast<std::size_t>((column - 1) * 2);
    const unsigned pixels = static_cast<unsigned>(video[at]) << 8 | video[at + 1];
    for (int x = 0; x < cell_size; ++x) {
      const int value = static_cast<int>(pixels >> (14 - 2 * x)) & 3;
      if (first < 0) first = value;
      bits_of_first <<= 1;
      if (value == first) {
        bits_of_first |= 1;
      } else if (second < 0) {
        second = value;
      } else if (value != second) {
        return std::nullopt;  // three colours
      }
    }
  }
  if (second < 0) return std::nullopt;  // one colour: a blank or a block, pixels either way
  const auto& table = glyph_characters();
  // Either colour may be the ink. The higher value is tried first, so that text on the background
  // colour 0 reads as ink on paper when a glyph and its inverse are both characters.
  const int high = std::max(first, second), low = std::min(first, second);
  for (const int ink : {high, low}) {
    const std::uint64_t bits = ink == first ? bits_of_first : ~bits_of_first;
    const auto found = table.find(bits);
    if (found != table.end())
      return GraphicsTextCell{found->second, ink, ink == first ? second : first};
  }
  return std::nullopt;
}

std::string graphics_text_row(const VideoMemory& video, int row) {
  std::string text;
  for (int column = 1; column <= graphics_text_columns; ++column) {
    const auto cell = graphics_text_cell(video, row, column);
    text.push_back(cell ? static_cast<char>(cell->character) : ' ');
  }
  return text;
}

std::array<char, graphics_text_columns * graphics_text_rows> Console::graphics_text() const {
  // Only the cells whose bytes changed since the last read are read again: a screen that redraws a
  // few cells many times a second (a blinking token) would otherwise match all of them each time.
  GraphicsTextCache& cache = graphics_text_cache_;
  for (int row = 1; row <= graphics_text_rows; ++row) {
    for (int column = 1; column <= graphics_text_columns; ++column) {
      const auto cell = static_cast<std::size_t>((row - 1) * graphics_text_columns + column - 1);
      std::array<std::uint8_t, GraphicsTextCache::cell_bytes> bytes;
      for (int y = 0; y < cell_size; ++y) {
        const std::size_t at = graphics_row_offset((row - 1) * cell_size + y) +
                               static_cast<std::size_t>((column - 1) * 2);
        bytes[static_cast<std::size_t>(2 * y)] = video_[at];
        bytes[static_cast<std::size_t>(2 * y + 1)] = video_[at + 1];
      }
      if (cache.filled && cache.bytes[cell] == bytes) continue;
      cache.bytes[cell] = bytes;
      const auto found = graphics_text_cell(video_, row, column);
      cache.text[cell] = found ? static_cast<char>(found->character) : ' ';
    }
  }
  cache.filled = true;
  return cache.text;
}

}  // namespace tw
