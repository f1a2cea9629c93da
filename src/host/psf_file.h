#pragma once
// Console font files on the host machine: reading a PSF font (plain or gzip) and choosing, from a
// font directory such as /usr/share/consolefonts, the two fonts the program is built with.

#include <filesystem>

#include "console/psf_font.h"

namespace tw {

// Loads a PSF1 or PSF2 font, plain or gzip, ordered by code page 437 byte (parse_psf_font).
// Throws std::runtime_error when the file is missing or malformed.
BitmapFont load_psf_font(const std::filesystem::path& path);

// The first 8 x 16 font of the directory that draws the double-line box characters as double
// lines, and the first 8 x 8 font with a glyph of its own for every printable ASCII character.
// Throw std::runtime_error, listing what was wrong with each candidate, when none fits.
BitmapFont choose_text_font(const std::filesystem::path& font_dir);
BitmapFont choose_graphics_font(const std::filesystem::path& font_dir);

}  // namespace tw
