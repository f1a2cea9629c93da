#pragma once
// Building the texts that tests feed in.

#include <string>
#include <string_view>

namespace tw::testing {

// `text` `times` times over.
inline std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Replaces the first `from` in `text` with `to`; false (and `text` unchanged) when it holds none.
inline bool replace_first(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

}  // namespace tw::testing
