#pragma once
// Bitmap fonts for the screen, ordered by code page 437 byte. The two fonts the console draws with
// are built into the program: a build step reads them from the PC console fonts that Debian's
// console-data package ships (PSF, gzip-compressed) and writes them out as data, so the console
// reads no font file and needs no decompressor (host/psf_file.h reads the files).

#include <array>
#include <cstdint>
#include <string>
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

// Parses the bytes of a PSF1 or PSF2 font (uncompressed) and orders its glyphs by code page 437
// byte through the font's Unicode table. Throws std::runtime_error, naming `name`, when the font
// is malformed or a code page 437 character has no glyph.
BitmapFont parse_psf_font(const std::string& bytes, const std::string& name);

// The 8 x 16 font of the text screen and the 8 x 8 font of text on the graphics screen, the ones
// built into the program.
const BitmapFont& text_font();
const BitmapFont& graphics_font();

}  // namespace tw
