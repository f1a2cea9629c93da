/*
 * Repeats split_line on the remaining text and collects the lines, either for the caller or in the
 * session's line list.
 */
#include "toolkit/wrap_text.h"

#include <utility>

#include "console/errors.h"

namespace tw {

std::vector<std::string> wrap_text(std::string text, int width, int max_lines) {
  return wrap_text(std::move(text), width, max_lines, {});
}

std::vector<std::string> wrap_text(std::string text, int width, int max_lines,
                                   std::string_view before_each_split) {
  std::vector<std::string> lines;
  do {
    // Tested before the split, so a text of exactly max_lines lines passes.
    if (static_cast<int>(lines.size()) == max_lines)
      raise_error(error_code::subscript_out_of_range,
                  "text longer than " + std::to_string(max_lines) + " lines");
    // The prefix uses up part of the width on every line.
    std::string line = std::string(before_each_split) + text;
    std::string rest;
    split_line(line, rest, width);
    lines.push_back(std::move(line));
    text = std::move(rest);
  } while (!text.empty());
  return lines;
}

int wrap_into_lines(Session& session, const std::string& text, int width, int max_lines) {
  // Element 0 is left unused, so 21 elements hold 20 lines.
  const int capacity = static_cast<int>(session.lines.size()) - 1;
  const std::vector<std::string> lines =
      wrap_text(text, width, max_lines < capacity ? max_lines : capacity);
  // Elements after the last new line keep their old text; callers need the returned count.
  for (std::size_t i = 0; i < lines.size(); ++i) session.lines[i + 1] = lines[i];
  return static_cast<int>(lines.size());
}

}  // namespace tw
