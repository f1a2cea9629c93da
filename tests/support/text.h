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

}  // namespace tw::testing
