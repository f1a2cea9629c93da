// The built-in fonts as BitmapFonts, made once from the generated glyph rows.
#include "console/embedded_fonts.h"
#include "console/psf_font.h"

namespace tw {

namespace {

BitmapFont font_of(const EmbeddedFont& embedded) {
  BitmapFont font;
  font.width = embedded.width;
  font.height = embedded.height;
  const auto rows = static_cast<std::size_t>(embedded.height);
  for (std::size_t byte = 0; byte < font.glyphs.size(); ++byte)
    font.glyphs[byte].assign(embedded.rows + byte * rows, embedded.rows + (byte + 1) * rows);
  return font;
}

}  // namespace

const BitmapFont& text_font() {
  static const BitmapFont font = font_of(embedded_text_font);
  return font;
}

const BitmapFont& graphics_font() {
  static const BitmapFont font = font_of(embedded_graphics_font);
  return font;
}

}  // namespace tw
