#pragma once
// Wrapping a text into lines: split_line cuts the first line, and the wrapping goes on with the
// rest until it is empty. Every wrapped text of the program goes through here, with its own line
// limit.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/session.h"

namespace tw {

// Cuts `text` to its first line, exactly `width` characters (padded with blanks), at the last blank
// that fits; `rest` receives what remains, trailing blanks removed.
void split_line(std::string& text, std::string& rest, int width);

// The lines of `text` cut at `width` (each padded to the width, as split_line gives them); an
// empty text gives one blank line. Raises 9 when the text needs more than `max_lines` lines.
std::vector<std::string> wrap_text(std::string text, int width, int max_lines);

// The same with `before_each_split` put in front of the remaining text before every split (a
// printout's indent); a word that cannot fit beside it raises 9 at the limit instead of looping.
std::vector<std::string> wrap_text(std::string text, int width, int max_lines,
                                   std::string_view before_each_split);

// The same into the line list, session.lines[1..n] (at most 20 lines); returns n.
int wrap_into_lines(Session& session, const std::string& text, int width, int max_lines = 20);

}  // namespace tw
