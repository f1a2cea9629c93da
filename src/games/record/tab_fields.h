#pragma once
// The fields of a line of the record's text files (the record of answers, the items index):
// separated by tabs, an empty field where two tabs meet.

#include <string_view>
#include <vector>

namespace tw::record {

inline std::vector<std::string_view> tab_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace tw::record
