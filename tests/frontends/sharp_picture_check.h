#pragma once
// What the window shows at 1280 x 960, checked against the 640 x 400 screen it shows: each column
// is a screen column twice over; each row is a row of the screen, or (where a row of the screen
// ends) a mix of it and the next, never anything further away. At least three rows of five are
// copies.

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/raster.h"

namespace tw::testing {

inline bool channels_between(std::uint32_t value, std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int v = (value >> shift) & 255, x = (a >> shift) & 255, y = (b >> shift) & 255;
    if (v < std::min(x, y) || v > std::max(x, y)) return false;
  }
  return true;
}

// Empty when `window` (1280 x 960, rows `pitch` pixels apart) shows `screen` sharply; else which
// rows do not.
inline std::string unsharp_rows(const std::uint32_t* window, int pitch, const Image& screen) {
  const auto in = [&](int x, int y) {
    return screen.pixels[static_cast<std::size_t>(y * 640 + x)];
  };
  const auto out = [&](int x, int y) { return window[static_cast<std::size_t>(y) * pitch + x]; };
  std::string wrong;
  int copied_rows = 0;
  for (int y = 0; y < 960; ++y) {
    const int nearest = std::min(399, y * 400 / 960);
    bool copied = false;
    for (int row = std::max(0, nearest - 1); row <= std::min(399, nearest + 1) && !copied; ++row) {
      copied = true;
      for (int x = 0; x < 1280 && copied; ++x) copied = out(x, y) == in(x / 2, row);
    }
    if (copied) {
      ++copied_rows;
      continue;
    }
    bool mixed = false;
    for (int row = std::max(0, nearest - 1); row <= std::min(398, nearest) && !mixed; ++row) {
      mixed = true;
      for (int x = 0; x < 1280 && mixed; ++x)
        mixed = channels_between(out(x, y), in(x / 2, row), in(x / 2, row + 1));
    }
    if (!mixed && wrong.size() < 200) wrong += "row " + std::to_string(y) + " ";
  }
  if (copied_rows < 960 * 3 / 5)
    wrong += "only " + std::to_string(copied_rows) + " rows are copies of the screen's";
  return wrong;
}

}  // namespace tw::testing
