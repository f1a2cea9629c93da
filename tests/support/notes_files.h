#pragma once
// Small notes files in item syntax for the tests of the notes reader, the viewer and the screens
// that open notes.

#include <string>
#include <vector>

namespace tw::testing {

using Pages = std::vector<std::vector<std::string>>;

// A notes file: the page count, then each page's item count and its items quoted, one a line with
// CR LF.
inline std::string notes_file_text(const Pages& pages) {
  std::string text = std::to_string(pages.size()) + "\r\n";
  for (const auto& page : pages) {
    text += std::to_string(page.size()) + "\r\n";
    for (const auto& item : page) text += "\"" + item + "\"\r\n";
  }
  return text;
}

}  // namespace tw::testing
