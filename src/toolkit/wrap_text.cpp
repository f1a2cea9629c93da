#include "toolkit/wrap_text.h"

#include "console/errors.h"
#include "toolkit/menu.h"

namespace tw {

std::vector<std::string> wrap_text(std::string text, int width, int max_lines) {
  std::vector<std::string> lines;
  std::string rest;
  do {
    if (static_cast<int>(lines.size()) == max_lines)
      raise_error(error_code::subscript_out_of_range,
                  "text longer than " + std::to_string(max_lines) + " lines");
    split_line(text, rest, width);
    lines.push_back(text);
    text = rest;
  } while (!text.empty());
  return lines;
}

int wrap_into_lines(Session& session, const std::string& text, int width, int max_lines) {
  const int capacity = static_cast<int>(session.lines.size()) - 1;
  const std::vector<std::string> lines =
      wrap_text(text, width, max_lines < capacity ? max_lines : capacity);
  for (std::size_t i = 0; i < lines.size(); ++i) session.lines[i + 1] = lines[i];
  return static_cast<int>(lines.size());
}

}  // namespace tw
