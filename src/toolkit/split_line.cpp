#include <string>

#include "console/errors.h"
#include "toolkit/wrap_text.h"

namespace tw {

void split_line(std::string& text, std::string& rest, int width) {
  // With no room for a character, callers repeating on the rest would never finish.
  if (width < 1)
    raise_error(error_code::illegal_function_call, "line width " + std::to_string(width));
  const auto w = static_cast<std::size_t>(width);
  std::string padded = text + std::string(w, ' ');
  // The last blank among positions 2..width+1 (1-based); position 1 never breaks.
  std::size_t break_at = 0;  // 1-based, 0 for none
  for (std::size_t p = w + 1; p >= 2; --p) {
    if (padded[p - 1] == ' ') {
      break_at = p;
      break;
    }
  }
  std::string first;
  if (break_at != 0) {
    rest = padded.substr(break_at);
    first = padded.substr(0, break_at - 1);
  } else {
    rest = padded.substr(w);
    first = padded.substr(0, w);
  }
  first += std::string(w, ' ');
  text = first.substr(0, w);
  const std::size_t last = rest.find_last_not_of(' ');
  rest = last == std::string::npos ? std::string() : rest.substr(0, last + 1);
}

}  // namespace tw
