#pragma once
// Key scripts for headless runs: plain characters stand for themselves, {Name} for a named key,
// {{ and }} for braces, {wait S} for S seconds with no key (0 to 86400), and {Click R C},
// {WheelUp R C} and {WheelDown R C} for the mouse at text row R, column C.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/mouse.h"

namespace tw {

struct ScriptStep {
  std::string key_code;  // one character, or NUL + scan code; empty for a wait or a mouse event
  TimeUs wait_us = 0;
  std::optional<MouseEvent> mouse = std::nullopt;
  // A key or a mouse event, as opposed to a wait.
  bool is_input() const { return !key_code.empty() || mouse.has_value(); }
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

// Raises std::invalid_argument naming the bad token.
std::vector<ScriptStep> parse_key_script(std::string_view script);

}  // namespace tw
