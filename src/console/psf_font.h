#pragma once
// Bitmap fonts for the screen, loaded at run time from the PC console fonts that Debian's
// console-data package ships (PSF, gzip-compressed), and ordered by code page 437 byte.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw {

struct BitmapFont {
  int width = 8;
  int height = 16;
  // glyphs[byte] holds `height` rows, one byte a row, the leftmost pixel in bit 7.
  std::array<std::vector<std::uint8_t>, 256> glyphs;
  bool pixel(std::uint8_t ch, int x, int y) const {
    return (glyphs[ch][static_cast<std::size_t>(y)] >> (7 - x)) & 1;
  }
};

// Loads a PSF1 or PSF2 font (plain or gzip) and orders its glyphs by code page 437 byte through
// the font's Unicode table. Throws std::runtime_error when the file is missing or malformed, or a
// code page 437 character has no glyph.
BitmapFont load_psf_font(const std::filesystem::path& path);

// The 8 x 16 font of the text screen and the 8 x 8 font of text on the graphics screen, loaded once.
// The directory searched is TARNWICK_FONT_DIR when set, else /usr/share/consolefonts.
const BitmapFont& text_font();
const BitmapFont& graphics_font();

}  // namespace tw
