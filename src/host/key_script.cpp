/*
 * Turns a key script into a list of steps in one left-to-right pass. A plain character or a
 * doubled brace becomes a key step directly; a braced token is lower-cased, then tried as a wait,
 * as a mouse event and last as a name in the key table. A token that fits none of them, or has a
 * bad value, throws std::invalid_argument, so the caller gets the whole list or nothing.
 */
#include "host/key_script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "console/keyboard.h"

namespace tw {

namespace {

// The longest {wait S}: a virtual day. Anything longer has no use and, in microseconds, would
// overflow the virtual clock.
constexpr double longest_wait_seconds = 86400;

// Built once, on the first call, and shared by later lookups; the names are in lower case because
// parse_key_script lowers a token before looking it up.
const std::map<std::string, std::string>& named_keys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> k{
        {"enter", "\r"},
        {"esc", "\x1b"},
        {"tab", "\t"},
        {"bksp", "\b"},
        {"up", extended_key(scan_code::up)},
        {"down", extended_key(scan_code::down)},
        {"left", extended_key(scan_code::left)},
        {"right", extended_key(scan_code::right)},
        {"pgup", extended_key(scan_code::page_up)},
        {"pgdn", extended_key(scan_code::page_down)},
        {"home", extended_key(scan_code::home)},
        {"end", extended_key(scan_code::end)},
        {"ins", extended_key(scan_code::insert)},
        {"del", extended_key(scan_code::del)},
        {"ctrl+left", extended_key(scan_code::ctrl_left)},
        {"ctrl+right", extended_key(scan_code::ctrl_right)},
    };
    for (int f = 1; f <= 10; ++f)
      k["f" + std::to_string(f)] = extended_key(static_cast<char>(scan_code::f1 + f - 1));
    // Letters map to control codes 1 to 26: ctrl+c gives 3, and ctrl+m gives 13, the same byte as
    // enter.
    for (char c = 'a'; c <= 'z'; ++c)
      k[std::string("ctrl+") + c] = std::string(1, static_cast<char>(c - 'a' + 1));
    return k;
  }();
  return keys;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, which a signed char above 127
  // would give.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// {Click R C}, {WheelUp R C}, {WheelDown R C} (names already in lower case); nothing for any other
// name, an error for a mouse name with a bad position.
std::optional<MouseEvent> mouse_event(const std::string& name) {
  static const std::pair<const char*, MouseAction> actions[] = {
      {"click ", MouseAction::click},
      {"wheelup ", MouseAction::wheel_up},
      {"wheeldown ", MouseAction::wheel_down},
  };
  for (const auto& [prefix, action] : actions) {
    const std::string_view start(prefix);
    if (name.rfind(start, 0) != 0) continue;
    int row = 0, column = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "click 3 10 x" converts three items and is refused, as is
    // "click 3" with one.
    if (std::sscanf(name.c_str() + start.size(), "%d %d %c", &row, &column, &extra) != 2 ||
        row < 1 || row > 25 || column < 1 || column > 80)
      throw std::invalid_argument("key script: bad mouse position {" + name +
                                  "} (row 1-25, column 1-80)");
    return MouseEvent{action, row, column};
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view script) {
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '}') {
      if (i + 1 < script.size() && script[i + 1] == '}') {
        steps.push_back({"}", 0});
        ++i;
        continue;
      }
      throw std::invalid_argument("key script: lone '}' (write }} for a brace)");
    }
    if (c != '{') {
      steps.push_back({std::string(1, c), 0});
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      steps.push_back({"{", 0});
      ++i;
      continue;
    }
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("key script: '{' without '}'");
    const std::string name = lower(script.substr(i + 1, close - i - 1));
    // The loop's own ++i then steps past the closing brace.
    i = close;
    if (name.rfind("wait ", 0) == 0) {
      std::size_t used = 0;
      // Stays -1 when std::stod throws, so that the range test below refuses the token too.
      double seconds = -1;
      try {
        seconds = std::stod(name.substr(5), &used);
      } catch (const std::exception&) {
      }
      // Written as a negation so that NaN fails too; "wait 2s" is refused because only one of its
      // two value characters is used.
      if (!(seconds >= 0 && seconds <= longest_wait_seconds) || used != name.size() - 5)
        throw std::invalid_argument("key script: bad wait {" + name + "}");
      steps.push_back({"", static_cast<TimeUs>(std::llround(seconds * 1e6))});
      continue;
    }
    if (const auto mouse = mouse_event(name)) {
      steps.push_back({"", 0, *mouse});
      continue;
    }
    const auto found = named_keys().find(name);
    if (found == named_keys().end())
      throw std::invalid_argument("key script: unknown key {" + name + "}");
    steps.push_back({found->second, 0});
  }
  return steps;
}

}  // namespace tw
