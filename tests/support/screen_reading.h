#pragma once
// Reading screenshots back for tests: a PNG into pixels, and a 640 x 400 text screen back into its
// characters by matching every 8 x 16 cell against the text font.

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/cp437.h"
#include "console/psf_font.h"
#include "host/raster.h"

namespace tw::testing {

inline Image read_png(const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    throw std::runtime_error("cannot read PNG " + path.string());
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr))
    throw std::runtime_error("cannot decode PNG " + path.string());
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint32_t>(bytes[3 * i]) << 16 |
                      static_cast<std::uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return image;
}

// The code page 437 byte whose glyph the cell at (row, column), from 1, shows; '?' when none fits.
inline std::uint8_t read_cell(const Image& image, int row, int column) {
  const BitmapFont& font = text_font();
  const int left = (column - 1) * 8, top = (row - 1) * 16;
  const std::uint32_t first = image.pixels[static_cast<std::size_t>(top * image.width + left)];
  std::uint32_t other = first;
  bool two_colours = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t p =
          image.pixels[static_cast<std::size_t>((top + y) * image.width + left + x)];
      if (p != first) {
        if (two_colours && p != other) return '?';
        other = p;
        two_colours = true;
      }
    }
  if (!two_colours) return ' ';
  // Either colour may be the foreground.
  for (std::uint32_t ink : {first, other}) {
    for (int ch = 1; ch < 256; ++ch) {
      bool same = true;
      for (int y = 0; y < 16 && same; ++y)
        for (int x = 0; x < 8 && same; ++x) {
          const bool lit =
              image.pixels[static_cast<std::size_t>((top + y) * image.width + left + x)] == ink;
          same = lit == font.pixel(static_cast<std::uint8_t>(ch), x, y);
        }
      if (same) return static_cast<std::uint8_t>(ch);
    }
  }
  return '?';
}

// The 25 rows of a text screenshot as UTF-8 lines.
inline std::string read_text_screen(const Image& image) {
  if (image.width != 640 || image.height != 400) throw std::runtime_error("not a 640 x 400 screen");
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    std::string bytes;
    for (int column = 1; column <= 80; ++column)
      bytes.push_back(static_cast<char>(read_cell(image, row, column)));
    text += cp437_to_utf8(bytes) + "\n";
  }
  return text;
}

}  // namespace tw::testing
