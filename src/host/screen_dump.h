#pragma once
// The visible screen as text, for headless runs and tests.

#include <string>

namespace tw {

class Console;

// 25 lines of 80 characters, UTF-8, each ended by a newline. In graphics mode, the characters
// written on the 40 x 25 text grid as the first 40 of each line.
std::string dump_text(const Console& console);
// 25 lines of 80 space-separated four-digit hex cells (character byte then attribute byte) of the
// visible text page.
std::string dump_cells(const Console& console);
// One row (1-25) of the visible text page, code page 437 bytes.
std::string screen_row(const Console& console, int row);

}  // namespace tw
