#pragma once
// Texts for reading aloud: parts joined into one line with the pauses a reader makes between them,
// and the words of the visible screen without its box-drawing characters.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Console;

// One line of the parts (code page 437) in order, blanks inside each collapsed. A part that does
// not end a sentence or clause gets a full stop before the next, so that a title, a menu item or a
// card is heard apart from what follows. Empty parts are left out.
std::string join_spoken(const std::vector<std::string>& parts);

// The same for the rows of a screen, where a row that starts with a small letter, or follows one
// that ends with a small letter, continues it: a sentence wrapped over two rows.
std::string join_rows(const std::vector<std::string>& rows);

// Whether a code page 437 byte is drawing rather than writing: shades, blocks and box lines.
bool is_drawing_character(unsigned char ch);

// The rows of the visible screen in order, their box-drawing characters taken out: on the text
// screen its characters, on the graphics screen the text read back from its pixels.
std::vector<std::string> visible_text_rows(const Console& console);

}  // namespace tw
