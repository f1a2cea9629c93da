#pragma once
// Key scripts for headless runs: plain characters stand for themselves, {Name} for a named key,
// {{ and }} for braces, {wait S} for S seconds with no key (0 to 86400).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace tw {

struct ScriptStep {
  std::string key_code;  // one character, or NUL + scan code; empty for a wait
  TimeUs wait_us = 0;
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

// Raises std::invalid_argument naming the bad token.
std::vector<ScriptStep> parse_key_script(std::string_view script);

}  // namespace tw
