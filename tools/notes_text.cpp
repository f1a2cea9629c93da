/*
 * Prepares note text for delivery as single code page 437 bytes and counts the lines it fills.
 * Joining references works on UTF-8 and puts in a non-breaking space of two bytes, so it has to
 * run before the conversion, which makes one byte of that pair. The conversion is all or nothing:
 * the first character that cannot be delivered throws.
 */
#include "notes_text.h"

#include <cctype>
#include <cstdint>

#include "builders.h"
#include "console/cp437.h"
#include "toolkit/wrap_text.h"

namespace tw::build {
namespace {

// The UTF-8 sequence starting at byte `i` (one code point, or one stray byte).
std::string_view code_point_at(std::string_view text, std::size_t i) {
  std::size_t n = 1;
  while (i + n < text.size() && (static_cast<std::uint8_t>(text[i + n]) & 0xC0) == 0x80) ++n;
  return text.substr(i, n);
}

}  // namespace

std::string to_delivered_text(std::string_view utf8, const std::string& where) {
  std::string out;
  int column = 1;
  // column counts characters while i counts bytes, so messages name the character's place.
  for (std::size_t i = 0; i < utf8.size(); ++column) {
    const std::string_view one = code_point_at(utf8, i);
    i += one.size();
    const auto first = static_cast<std::uint8_t>(one[0]);
    if (one.size() == 1 && (first < 32 || first == 127))
      throw BuildError(where + ": control character " + std::to_string(first) + " at character " +
                       std::to_string(column));
    const auto bytes = utf8_to_cp437(one);
    const std::string shown = "'" + std::string(one) + "' at character " + std::to_string(column);
    if (!bytes || bytes->size() != 1)
      throw BuildError(where + ": " + shown + " has no code page 437 character");
    // Some glyphs (arrows, faces) live on the control bytes, which the item reader and the
    // printer would take as codes.
    const auto byte = static_cast<std::uint8_t>((*bytes)[0]);
    if (byte < 32 || byte == 127)
      throw BuildError(where + ": " + shown + " would be the control byte " + std::to_string(byte));
    if (byte == '"')
      throw BuildError(where + ": double quote " + shown +
                       " (an item cannot hold one; write single quotes)");
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::string join_references(std::string_view utf8) {
  static constexpr std::string_view words[] = {"p.", "pp.", "page", "pages", "chapter", "Chapter"};
  std::string out(utf8);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != ' ' || !std::isdigit(static_cast<unsigned char>(out[i + 1]))) continue;
    for (const std::string_view word : words) {
      // The size test keeps i - word.size() from wrapping below zero. In "pp. 9" the entry "p."
      // matches first but has a letter before it, so the search goes on to "pp.".
      if (i < word.size() || out.compare(i - word.size(), word.size(), word) != 0) continue;
      // The word must stand alone: "(p. 9" or " page 9", not "homepage 9".
      const std::size_t start = i - word.size();
      if (start > 0 && std::isalpha(static_cast<unsigned char>(out[start - 1]))) continue;
      out.replace(i, 1, "\u00A0");
      break;
    }
  }
  return out;
}

int wrapped_line_count(std::string text, int width, std::string_view indent) {
  int lines = 0;
  // The test follows the cut, so an empty text counts as one line.
  do {
    std::string line = std::string(indent) + text;
    split_line(line, text, width);
    ++lines;
  } while (!text.empty());
  return lines;
}

}  // namespace tw::build
