/*
 * Fits the 640 x 400 picture into an output and redraws what a change touches. fit() places the
 * picture and builds, for columns and rows apart, a table of the two source pixels each output
 * pixel blends and the reverse table of the output pixels reading each source pixel. paint() turns
 * the changed rectangle into an output one by the reverse tables, then blends along x and y by the
 * forward ones. It relies on the last fit(); before any, it writes nothing and returns an empty
 * rectangle.
 */
#include "host/sharp_scaler.h"

#include <algorithm>

namespace tw {

namespace {

constexpr int source_width = 640;
constexpr int source_height = 400;

// Two 0x00RRGGBB colours mixed, channel by channel, (256 - weight) to weight, rounded.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  // Red and blue share one multiplication: a channel's sum is at most 255 * 256 + 128, which fits
  // in 16 bits, so blue never carries into red. Mixing 0 and 255 at weight 64 gives (16320 + 128)
  // >> 8 = 64.
  const std::uint32_t red_blue =
      ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> 8 & 0xFF00FF;
  const std::uint32_t green =
      ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight + 0x008000) >> 8 & 0x00FF00;
  return red_blue | green;
}

}  // namespace

void SharpScaler::Axis::fit(int source_size, int output_size) {
  // Output pixel i samples the repeated picture (each source pixel `repeat` times, `repeated`
  // long) at its centre: u = (i + 1/2) * repeated / output_size - 1/2, between the repeated
  // pixels floor(u) and floor(u) + 1. In whole numbers: u = numerator / (2 * output_size).
  const int repeat = std::max(1, (output_size + source_size - 1) / source_size);
  const long repeated = static_cast<long>(source_size) * repeat;
  const long denominator = 2L * output_size;
  taps.assign(static_cast<std::size_t>(output_size), Tap{});
  first_reader.assign(static_cast<std::size_t>(source_size), output_size);
  last_reader.assign(static_cast<std::size_t>(source_size), -1);
  for (int i = 0; i < output_size; ++i) {
    const long numerator = (2L * i + 1) * repeated - output_size;  // >= 0: repeated >= output_size
    const long left = numerator / denominator;
    const long remainder = numerator - left * denominator;
    const long right = std::min(left + 1, repeated - 1);
    Tap tap{static_cast<int>(left / repeat), static_cast<int>(right / repeat),
            static_cast<std::uint32_t>((remainder * 256 + output_size) / denominator)};
    // Rounding can lift the weight to 256, which means the second pixel alone. That case, and two
    // taps on the same source pixel, end as weight 0, which lets paint() skip the mix.
    if (tap.weight == 256) tap.first = tap.second;
    if (tap.first == tap.second || tap.weight == 256) tap.weight = 0;
    taps[static_cast<std::size_t>(i)] = tap;
    for (const int source : {tap.first, tap.weight == 0 ? tap.first : tap.second}) {
      auto& first = first_reader[static_cast<std::size_t>(source)];
      auto& last = last_reader[static_cast<std::size_t>(source)];
      first = std::min(first, i);
      last = std::max(last, i);
    }
  }
}

std::pair<int, int> SharpScaler::Axis::readers(int begin, int end) const {
  // These starting values give an empty range (first past last) when no output pixel reads the
  // source pixels, as can happen when the picture is shrunk.
  int first = static_cast<int>(taps.size()), last = -1;
  for (int source = std::max(begin, 0); source < std::min<int>(end, first_reader.size());
       ++source) {
    first = std::min(first, first_reader[static_cast<std::size_t>(source)]);
    last = std::max(last, last_reader[static_cast<std::size_t>(source)]);
  }
  return {first, last + 1};
}

void SharpScaler::fit(int output_width, int output_height) {
  output_width = std::max(output_width, 1);
  output_height = std::max(output_height, 1);
  // The largest 4:3 picture that fits, centred.
  int width = output_width, height = output_width * 3 / 4;
  // An output of 1000 x 600 would need height 750, so the height decides instead: 800 x 600,
  // placed at x = 100.
  if (height > output_height) {
    height = output_height;
    width = output_height * 4 / 3;
  }
  width = std::clamp(width, 1, output_width);
  height = std::clamp(height, 1, output_height);
  destination_ = {(output_width - width) / 2, (output_height - height) / 2, width, height};
  columns_.fit(source_width, width);
  rows_.fit(source_height, height);
}

SharpScaler::Rect SharpScaler::paint(const Image& source, const PictureRect& changed,
                                     std::uint32_t* output, int pitch_pixels) const {
  const auto [x_begin, x_end] = columns_.readers(changed.x, changed.x + changed.width);
  const auto [y_begin, y_end] = rows_.readers(changed.y, changed.y + changed.height);
  if (x_begin >= x_end || y_begin >= y_end) return {};
  const auto row_of = [&](int y) {
    return source.pixels.data() + static_cast<std::size_t>(y) * source.width;
  };
  const auto mixed_along = [&](const std::uint32_t* row, int x) {
    const Tap& tap = columns_.taps[static_cast<std::size_t>(x)];
    return tap.weight == 0 ? row[tap.first] : mix(row[tap.first], row[tap.second], tap.weight);
  };
  for (int y = y_begin; y < y_end; ++y) {
    const Tap& tap = rows_.taps[static_cast<std::size_t>(y)];
    const std::uint32_t* upper = row_of(tap.first);
    const std::uint32_t* lower = row_of(tap.second);
    std::uint32_t* out =
        output + static_cast<std::size_t>(destination_.y + y) * pitch_pixels + destination_.x;
    if (tap.weight == 0) {
      for (int x = x_begin; x < x_end; ++x) out[x] = mixed_along(upper, x);
    } else {
      for (int x = x_begin; x < x_end; ++x)
        out[x] = mix(mixed_along(upper, x), mixed_along(lower, x), tap.weight);
    }
  }
  return {destination_.x + x_begin, destination_.y + y_begin, x_end - x_begin, y_end - y_begin};
}

}  // namespace tw
