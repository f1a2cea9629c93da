#include "headed_source.h"

#include "builders.h"

namespace tw::build {

std::vector<HeadedEntry> read_headed_entries(std::string_view source,
                                             const std::string& source_name) {
  std::vector<HeadedEntry> entries;
  int line_number = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    start = end + 1;
    ++line_number;
    const std::string where = source_name + ":" + std::to_string(line_number);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line.erase(0, first);
    if (line[0] == '=') {
      const std::size_t heading_start = line.find_first_not_of(" \t", 1);
      entries.push_back(
          {heading_start == std::string::npos ? "" : line.substr(heading_start), "", where});
    } else {
      if (entries.empty()) throw BuildError(where + ": text before the first heading");
      std::string& text = entries.back().text;
      if (!text.empty()) text += ' ';
      text += line;
    }
  }
  return entries;
}

}  // namespace tw::build
