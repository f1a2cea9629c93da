#pragma once
// Code page 437, the PC character set, and its Unicode glyphs. Text inside the program is code page
// 437 bytes; it becomes Unicode only where it leaves for a person (terminal, dump, PDF).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

char32_t cp437_to_unicode(std::uint8_t byte);
std::string cp437_to_utf8(std::string_view bytes);
// The byte for a Unicode character, or nothing when code page 437 has no such glyph.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);
// The UTF-8 spelling of one character (up to U+FFFF, which covers every glyph of code page 437).
std::string utf8_of(char32_t c);
// Decodes one UTF-8 character at `at` and moves `at` past it; nothing on a malformed sequence.
std::optional<char32_t> next_utf8(std::string_view bytes, std::size_t& at);
// UTF-8 text as code page 437 bytes, or nothing when a character has no byte (or the UTF-8 is bad).
std::optional<std::string> utf8_to_cp437(std::string_view text);

}  // namespace tw
