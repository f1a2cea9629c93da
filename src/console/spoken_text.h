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

// The same rows with every character in its column (80 on the text screen, 40 on the graphics
// screen's grid), box drawing and what is no character as blanks: where a tap or a click lands.
std::vector<std::string> text_rows_in_place(const Console& console);

// A framed box of the text screen (rows and columns from 1, its frame included) on a page.
struct ScreenBox {
  int page = 0;
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Whether the box is on the visible text page with its four frame corners still there: a box put
// away (its rectangle restored, the screen cleared) is no longer on top.
bool box_shown(const Console& console, const ScreenBox& box);

// The visible rows split at the box: the rows inside its frame, and the screen's rows with the box
// blanked out of them.
struct RowsAroundBox {
  std::vector<std::string> inside;
  std::vector<std::string> under;
};
RowsAroundBox rows_around_box(const Console& console, const ScreenBox& box);

// A text as a student hears it read: the names of keys spoken ("<Enter>" as "Enter", "Ctrl-S" as
// "Control S", "PgDn" as "Page Down") and the marks drawn around words ("<< SCORE >>") left out.
std::string spoken_keys(std::string_view text);

}  // namespace tw
