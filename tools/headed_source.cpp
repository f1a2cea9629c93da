/*
 * Builds the entries in one pass, adding each text line to the entry opened last.
 */
#include "headed_source.h"

#include "builders.h"
#include "source_lines.h"

namespace tw::build {

std::vector<HeadedEntry> read_headed_entries(std::string_view source,
                                             const std::string& source_name) {
  std::vector<HeadedEntry> entries;
  for (const SourceLine& line : read_source_lines(source, source_name)) {
    if (line.text[0] == '=') {
      entries.push_back({trim(std::string_view(line.text).substr(1)), "", line.where});
    } else {
      if (entries.empty()) throw BuildError(line.where + ": text before the first heading");
      std::string& text = entries.back().text;
      // The blank goes only between lines, so a text never starts with one; a heading with no
      // lines below it keeps an empty text.
      if (!text.empty()) text += ' ';
      text += line.text;
    }
  }
  return entries;
}

}  // namespace tw::build
