#pragma once
// The smallest rectangle of a frame that differs from the frame shown before it, so that the page
// draws only that much again (a blinking gap is a few cells, not the whole screen).

#include <algorithm>
#include <cstddef>

#include "console/console.h"
#include "host/raster.h"

namespace tw {

// The rectangle of `next` that differs from `shown` (of width 0 when none does); all of `next` when
// the sizes differ (the first frame, or `shown` empty).
inline PixelRect changed_area(const Image& shown, const Image& next) {
  if (shown.width != next.width || shown.height != next.height ||
      shown.pixels.size() != next.pixels.size())
    return {0, 0, next.width, next.height};
  int left = next.width, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < next.height; ++y) {
    const auto row = static_cast<std::ptrdiff_t>(y) * next.width;
    const auto* a = shown.pixels.data() + row;
    const auto* b = next.pixels.data() + row;
    if (std::equal(a, a + next.width, b)) continue;
    if (top < 0) top = y;
    bottom = y;
    // Only the columns outside what is already known to differ need looking at.
    int first = 0;
    while (first < left && a[first] == b[first]) ++first;
    int last = next.width - 1;
    while (last > right && a[last] == b[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace tw
