#pragma once
// Text of the study notes on its way from the UTF-8 sources to the delivered code page 437 items.

#include <string>
#include <string_view>

namespace tw::build {

// The code page 437 bytes of a source text. Throws BuildError naming `where` and the offending
// character when a character has no code page 437 byte, is a control character (tab, Ctrl-Z...)
// or is a double quote, which no quoted item can hold.
std::string to_delivered_text(std::string_view utf8, const std::string& where);

// `utf8` with the blank inside each page or chapter reference ("p. 68", "pages 58", "chapter 4")
// made a non-breaking space (U+00A0, code page 437's byte 255), which split_line never breaks at:
// a reference then never ends one line and begins the next.
std::string join_references(std::string_view utf8);

// How many lines `text` takes when cut with split_line at `width` until nothing is left, as the
// notes viewer and the printing write it; `indent` blanks are put in front before each cut (the
// printing indents italic items that way).
int wrapped_line_count(std::string text, int width, std::string_view indent = {});

}  // namespace tw::build
