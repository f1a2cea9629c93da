// Reading console font files (plain or gzip) and choosing the two fonts the program is built with.
#include "host/psf_file.h"

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t max_font_bytes = 4 << 20;

// Reads the whole file; gzopen reads plain files as they are, so both forms come through here.
std::string read_font_file(const std::filesystem::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open font " + path.string());
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const int got = gzread(file, buffer, sizeof buffer);
    if (got < 0) {
      gzclose(file);
      throw std::runtime_error("cannot read font " + path.string());
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > max_font_bytes) {
      gzclose(file);
      throw std::runtime_error("font file too large: " + path.string());
    }
  }
  gzclose(file);
  return bytes;
}

bool row_runs_at_least_two(const std::vector<bool>& lit) {
  int runs = 0;
  bool in_run = false;
  for (bool on : lit) {
    if (on && !in_run) ++runs;
    in_run = on;
  }
  return runs >= 2;
}

// Some fonts draw the double-line box characters with single lines; the screens' frames must show
// as double lines, so such a font is passed over.
bool draws_double_lines(const BitmapFont& font) {
  // Horizontal double line: two separate bands of rows lit across the whole width.
  std::vector<bool> full_rows;
  for (int y = 0; y < font.height; ++y) {
    bool full = true;
    for (int x = 0; x < font.width; ++x) full = full && font.pixel(0xCD, x, y);
    full_rows.push_back(full);
  }
  // Vertical double line: two separate bands of columns lit down the whole height.
  std::vector<bool> full_columns;
  for (int x = 0; x < font.width; ++x) {
    bool full = true;
    for (int y = 0; y < font.height; ++y) full = full && font.pixel(0xBA, x, y);
    full_columns.push_back(full);
  }
  return row_runs_at_least_two(full_rows) && row_runs_at_least_two(full_columns) &&
         font.glyphs[0xC9] != font.glyphs[0xDA] && font.glyphs[0xBB] != font.glyphs[0xBF];
}

bool blank_glyph(const BitmapFont& font, std::uint8_t ch) {
  for (std::uint8_t row : font.glyphs[ch])
    if (row != 0) return false;
  return true;
}

// Text on the graphics screen is ASCII: every printable character must have a glyph of its own.
bool has_every_ascii_glyph(const BitmapFont& font) {
  if (!blank_glyph(font, ' ')) return false;
  for (int ch = 0x21; ch <= 0x7E; ++ch)
    if (blank_glyph(font, static_cast<std::uint8_t>(ch))) return false;
  return font.glyphs['O'] != font.glyphs['0'] && font.glyphs['l'] != font.glyphs['1'];
}

BitmapFont load_first_fitting(const std::filesystem::path& font_dir,
                              const std::vector<const char*>& candidates, int width, int height,
                              bool (*fits)(const BitmapFont&)) {
  std::string problems;
  for (const char* file : candidates) {
    const std::filesystem::path path = font_dir / file;
    try {
      BitmapFont font = load_psf_font(path);
      if (font.width != width || font.height != height) {
        problems += "\n  " + path.string() + ": not " + std::to_string(width) + " x " +
                    std::to_string(height);
        continue;
      }
      if (!fits(font)) {
        problems += "\n  " + path.string() + ": glyphs not usable";
        continue;
      }
      return font;
    } catch (const std::exception& e) {
      problems += "\n  " + std::string(e.what());
    }
  }
  throw std::runtime_error(
      "no usable " + std::to_string(width) + " x " + std::to_string(height) + " console font in " +
      font_dir.string() +
      " (install console-data or set TARNWICK_FONT_DIR when building):" + problems);
}

}  // namespace

BitmapFont load_psf_font(const std::filesystem::path& path) {
  return parse_psf_font(read_font_file(path), path.string());
}

BitmapFont choose_text_font(const std::filesystem::path& font_dir) {
  return load_first_fitting(
      font_dir, {"default8x16.psf.gz", "default8x16.psfu.gz", "default8x16.psf", "alt-8x16.psf.gz"},
      8, 16, draws_double_lines);
}

BitmapFont choose_graphics_font(const std::filesystem::path& font_dir) {
  return load_first_fitting(
      font_dir, {"alt-8x8.psf.gz", "iso01a-8x8.psf.gz", "cp850-8x8.psf.gz", "cp865-8x8.psf.gz"}, 8,
      8, has_every_ascii_glyph);
}

}  // namespace tw
