/*
 * Counts the lines a text wraps to at its box's width and throws BuildError when there are more
 * than the box holds.
 */
#include "text_fit.h"

#include "builders.h"
#include "notes_text.h"

namespace tw::build {

int lines_in(const std::string& text, TextArea area) {
  return wrapped_line_count(text, area.width);
}

void check_fits(const std::string& text, TextArea area, const std::string& where,
                std::string_view what, std::string_view box) {
  const int lines = lines_in(text, area);
  // Exactly as many lines as the box holds still fits: 5 in a box of 5 passes, 6 throws.
  if (lines <= area.lines) return;
  throw BuildError(where + ": " + (what.empty() ? "" : std::string(what) + " ") + "takes " +
                   std::to_string(lines) + " lines of " + std::to_string(area.width) +
                   " columns; " + std::string(box) + " holds " + std::to_string(area.lines));
}

}  // namespace tw::build
