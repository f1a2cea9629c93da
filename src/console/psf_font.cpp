/*
 * Turns the bytes of a PSF1 or PSF2 font into 256 glyphs in code page 437 order. parse_psf_font
 * picks a parser by the leading magic bytes, and either parser fills a RawFont: the glyphs in file
 * order and, where the file has a Unicode table, a map from character to glyph index. The last
 * loop then finds the glyph for each byte through that map, trying look_alike second, or takes
 * glyphs by position when there is no table. Cut-off glyph data, an unsupported shape or a missing
 * character throws, so a caller never gets a partly filled font.
 */
#include "console/psf_font.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "console/cp437.h"

namespace tw {

namespace {

constexpr std::uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::uint8_t psf1_mode_has_table = 0x02;
constexpr std::uint8_t psf1_mode_has_sequences = 0x04;
constexpr std::uint16_t psf1_separator = 0xFFFF;
constexpr std::uint16_t psf1_sequence_start = 0xFFFE;

constexpr std::uint8_t psf2_magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t psf2_flag_has_table = 0x01;
constexpr std::uint8_t psf2_separator = 0xFF;
constexpr std::uint8_t psf2_sequence_start = 0xFE;

// Little-endian; the caller must have checked that four bytes exist at `at`. The inner casts keep
// a negative char from spreading its sign over the higher bytes.
std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

// The values in glyph_of index glyphs. has_table is kept apart from the map because a table that
// yields no characters must still be looked up by character, not by position.
struct RawFont {
  int width = 8;
  int height = 16;
  std::vector<std::vector<std::uint8_t>> glyphs;       // in file order
  std::unordered_map<char32_t, std::size_t> glyph_of;  // from the Unicode table
  bool has_table = false;
};

RawFont parse_psf1(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 4) throw std::runtime_error("truncated font " + name);
  RawFont font;
  const auto mode = static_cast<std::uint8_t>(bytes[2]);
  font.height = static_cast<std::uint8_t>(bytes[3]);
  font.width = 8;
  if (font.height == 0) throw std::runtime_error("font with no rows: " + name);
  const std::size_t count = mode & psf1_mode_512 ? 512 : 256;
  const std::size_t glyph_bytes = static_cast<std::size_t>(font.height);
  std::size_t at = 4;
  // Keeps the ranges copied below inside the file: 256 glyphs of 8 rows need 4 + 256 * 8 = 2052
  // bytes.
  if (bytes.size() < at + count * glyph_bytes) throw std::runtime_error("truncated font " + name);
  for (std::size_t g = 0; g < count; ++g, at += glyph_bytes)
    font.glyphs.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + glyph_bytes));
  if (!(mode & (psf1_mode_has_table | psf1_mode_has_sequences))) return font;
  font.has_table = true;
  // The table has one entry per glyph, in glyph order, each ended by a separator. A table that
  // stops early is accepted here; the characters it leaves out matter only if parse_psf_font needs
  // them.
  for (std::size_t g = 0; g < count && at + 1 < bytes.size(); ++g) {
    bool in_sequence = false;
    while (at + 1 < bytes.size()) {
      const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8);
      at += 2;
      if (code == psf1_separator) break;
      // Stays set until the separator, so everything after the first sequence mark in an entry is
      // skipped. When two glyphs claim one character, try_emplace keeps the earlier glyph.
      if (code == psf1_sequence_start) in_sequence = true;
      // Sequences (a character with combining marks) are not single characters: skip them.
      if (!in_sequence) font.glyph_of.try_emplace(code, g);
    }
  }
  return font;
}

RawFont parse_psf2(const std::string& bytes, const std::string& name) {
  if (bytes.size() < 32) throw std::runtime_error("truncated font " + name);
  RawFont font;
  const std::uint32_t header_size = read_u32(bytes, 8);
  const std::uint32_t flags = read_u32(bytes, 12);
  const std::uint32_t count = read_u32(bytes, 16);
  const std::uint32_t glyph_bytes = read_u32(bytes, 20);
  const std::uint32_t height = read_u32(bytes, 24);
  const std::uint32_t width = read_u32(bytes, 28);
  // A width of at most 8 means one byte a row, hence glyph_bytes must equal height. The limits
  // also bound the product below to 65536 * 64 = 4194304 bytes.
  if (width == 0 || width > 8 || height == 0 || height > 64 || glyph_bytes != height ||
      count == 0 || count > 65536)
    throw std::runtime_error("unsupported font shape in " + name + " (" + std::to_string(width) +
                             " x " + std::to_string(height) + ")");
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  // Glyphs start where the header says it ends, so a header longer than the 32 bytes read here is
  // stepped over.
  std::size_t at = header_size;
  if (header_size < 32 || bytes.size() < at + std::size_t{count} * glyph_bytes)
    throw std::runtime_error("truncated font " + name);
  for (std::uint32_t g = 0; g < count; ++g, at += glyph_bytes)
    font.glyphs.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + glyph_bytes));
  if (!(flags & psf2_flag_has_table)) return font;
  font.has_table = true;
  for (std::uint32_t g = 0; g < count && at < bytes.size(); ++g) {
    bool in_sequence = false;
    while (at < bytes.size()) {
      const auto byte = static_cast<std::uint8_t>(bytes[at]);
      // The bytes 0xFF and 0xFE never occur in UTF-8, so testing for them before decoding cannot
      // split a character.
      if (byte == psf2_separator) {
        ++at;
        break;
      }
      if (byte == psf2_sequence_start) {
        in_sequence = true;
        ++at;
        continue;
      }
      // Nothing else in this pass moves `at`, so the loop relies on next_utf8 advancing it even
      // when it yields no character.
      const std::optional<char32_t> c = next_utf8(bytes, at);
      if (c && !in_sequence) font.glyph_of.try_emplace(*c, g);
    }
  }
  return font;
}

// Characters that fonts commonly file under a look-alike: the Greek letters of code page 437 and
// a few symbols.
std::optional<char32_t> look_alike(char32_t c) {
  // The sharp s and micro pairs work in both directions, the rest in one. The caller substitutes
  // once and does not follow chains.
  switch (c) {
    case 0x00DF: return 0x03B2;  // sharp s / beta
    case 0x03B2: return 0x00DF;
    case 0x00B5: return 0x03BC;  // micro / mu
    case 0x03BC: return 0x00B5;
    case 0x03A9: return 0x2126;  // omega / ohm
    case 0x03A3: return 0x2211;  // sigma / sum
    case 0x03B5: return 0x2208;  // epsilon / element of
    case 0x03C6: return 0x2205;  // phi / empty set
    case 0x2219: return 0x00B7;  // bullet operator / middle dot
    case 0x00A0: return 0x0020;  // no-break space / space
    default: return std::nullopt;
  }
}

}  // namespace

BitmapFont parse_psf_font(const std::string& bytes, const std::string& name) {
  RawFont raw;
  if (bytes.size() >= 2 && static_cast<std::uint8_t>(bytes[0]) == psf1_magic[0] &&
      static_cast<std::uint8_t>(bytes[1]) == psf1_magic[1]) {
    raw = parse_psf1(bytes, name);
  } else if (bytes.size() >= 4 &&
             std::equal(psf2_magic, psf2_magic + 4, bytes.begin(),
                        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
    raw = parse_psf2(bytes, name);
  } else {
    throw std::runtime_error("not a PSF font: " + name);
  }

  BitmapFont font;
  font.width = raw.width;
  font.height = raw.height;
  for (int byte = 0; byte < 256; ++byte) {
    auto& glyph = font.glyphs[static_cast<std::size_t>(byte)];
    // By position, a 512-glyph font without a table gives its first 256 glyphs and the rest are
    // ignored.
    if (!raw.has_table) {
      // A font without a table is in code page order already.
      if (static_cast<std::size_t>(byte) >= raw.glyphs.size())
        throw std::runtime_error("font " + name + " has fewer than 256 glyphs");
      glyph = raw.glyphs[static_cast<std::size_t>(byte)];
      continue;
    }
    const char32_t c = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    auto found = raw.glyph_of.find(c);
    if (found == raw.glyph_of.end()) {
      // The exact character wins when the font has both. For 0x03A9, a font that lists only 0x2126
      // still supplies its glyph.
      if (const auto other = look_alike(c)) found = raw.glyph_of.find(*other);
    }
    if (found == raw.glyph_of.end()) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      throw std::runtime_error("font " + name + " has no glyph for byte " + std::to_string(byte) +
                               " (" + code + ")");
    }
    // The index is always in range, since the parsers store only glyph numbers below the count
    // they loaded.
    glyph = raw.glyphs[found->second];
  }
  return font;
}

}  // namespace tw
