#pragma once
// The window's picture in software: the 640 x 400 screen fitted into the window at the monitor's
// 4:3 shape, centred, and scaled sharply. Each pixel is first repeated a whole number of times, at
// least as often as the fitted picture is large, and that is then shrunk smoothly (bilinear, as a
// graphics card samples) to the fitted size: an edge blends over one output pixel at most, and
// nothing is blurred across a pixel. Only the output pixels a change reaches are computed again.

#include <cstdint>
#include <vector>

#include "host/raster.h"

namespace tw {

class SharpScaler {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };

  // Lays the picture out in an output of `output_width` x `output_height` pixels (each at least 1).
  void fit(int output_width, int output_height);
  // Where the picture lies in the output; the rest is a black border.
  Rect destination() const { return destination_; }

  // Computes the output pixels that `changed`, a rectangle of the 640 x 400 `source`, reaches,
  // into `output` (0x00RRGGBB, rows `pitch_pixels` apart, the whole output); returns them.
  Rect paint(const Image& source, const PictureRect& changed, std::uint32_t* output,
             int pitch_pixels) const;

 private:
  // An output column (or row) is `first` and `second` of the source mixed as (256 - weight) to
  // weight.
  struct Tap {
    int first = 0, second = 0;
    std::uint32_t weight = 0;
  };
  struct Axis {
    std::vector<Tap> taps;          // one per output pixel
    std::vector<int> first_reader;  // per source pixel: the first output pixel reading it
    std::vector<int> last_reader;   // and the last (-1 when none does)
    void fit(int source_size, int output_size);
    // The output pixels reading any of the source pixels [begin, end): first, and one past last.
    std::pair<int, int> readers(int begin, int end) const;
  };

  Rect destination_;
  Axis columns_, rows_;
};

}  // namespace tw
