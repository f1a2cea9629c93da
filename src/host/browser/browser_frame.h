#pragma once
// The browser's frames as the page takes them: the picture as R, G, B, 255 bytes, of which each
// frame sends only the rectangles that changed.

#include <cstdint>
#include <vector>

#include "host/raster.h"

namespace tw {

// Converts `rect` of `image` into `rgba`, the same picture as R, G, B, 255 bytes (as many pixels
// as `image`), and returns the smallest rectangle within it whose pixels `rgba` did not hold yet
// (of width 0 when it held them all): a cell redrawn the same (a blinking space turning its phase)
// is not drawn again by the page.
PictureRect convert_changed(const Image& image, const PictureRect& rect,
                            std::vector<std::uint8_t>& rgba);

}  // namespace tw
