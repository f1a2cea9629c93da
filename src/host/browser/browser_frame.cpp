/*
 * Packed 0xRRGGBB pixels are unpacked and compared with the stored bytes in one pass, which
 * updates those bytes and gathers the bounds of what differed.
 */
#include "host/browser/browser_frame.h"

#include <algorithm>
#include <cstddef>

namespace tw {

PictureRect convert_changed(const Image& image, const PictureRect& rect,
                            std::vector<std::uint8_t>& rgba) {
  // The bounds start inside out, so the first differing pixel sets all four: x 10 and width 5
  // start left at 15, right at 10.
  int left = rect.x + rect.width, right = rect.x, top = rect.y + rect.height, bottom = rect.y;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * image.width + x;
      const std::uint32_t pixel = image.pixels[i];
      const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(pixel >> 16),
                                     static_cast<std::uint8_t>(pixel >> 8),
                                     static_cast<std::uint8_t>(pixel), 255};
      // Bytes fresh from a resize are 0, and alpha 0 never equals 255, so an unconverted pixel
      // counts as changed.
      if (std::equal(bytes, bytes + 4, rgba.begin() + static_cast<std::ptrdiff_t>(4 * i))) continue;
      std::copy(bytes, bytes + 4, rgba.begin() + static_cast<std::ptrdiff_t>(4 * i));
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right <= left) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace tw
