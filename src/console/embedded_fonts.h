#pragma once
// The glyph rows of the two built-in fonts, written by the build's font step (host/font_embedder)
// into a generated source that the console compiles.

#include <cstdint>

namespace tw {

struct EmbeddedFont {
  int width;
  int height;
  const std::uint8_t* rows;  // 256 glyphs of `height` rows each, in code page 437 order
};

extern const EmbeddedFont embedded_text_font;      // 8 x 16
extern const EmbeddedFont embedded_graphics_font;  // 8 x 8

}  // namespace tw
