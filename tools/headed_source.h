#pragma once
// Sources made of headed entries: a line starting with "=" opens an entry (the rest of the line is
// its heading), and the text lines below it, joined with blanks, are its text. Blank lines and
// lines starting with "#" are ignored; blanks at either end of a line do not count.
//
//   = TARRANDA
//   The nearest town, down the road to the south
//   of the ranch.

#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

struct HeadedEntry {
  std::string heading;  // after the "=" and its blanks
  std::string text;
  std::string where;  // source name and line of the heading
};

// Throws BuildError naming `source_name` and the line for text before the first heading.
std::vector<HeadedEntry> read_headed_entries(std::string_view source,
                                             const std::string& source_name);

}  // namespace tw::build
