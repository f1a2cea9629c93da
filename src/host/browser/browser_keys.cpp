#include "host/browser/browser_keys.h"

#include "console/cp437.h"
#include "console/keyboard.h"

namespace tw {

namespace {

// The same table as the window's: NUL and the scan code, plain and with Ctrl (0: as plain).
struct ExtendedKey {
  std::string_view key;
  char plain;
  char with_ctrl;
};
constexpr ExtendedKey extended_keys[] = {
    {"ArrowUp", scan_code::up, 0},
    {"ArrowDown", scan_code::down, 0},
    {"ArrowLeft", scan_code::left, scan_code::ctrl_left},
    {"ArrowRight", scan_code::right, scan_code::ctrl_right},
    {"PageUp", scan_code::page_up, static_cast<char>(132)},
    {"PageDown", scan_code::page_down, 118},
    {"Home", scan_code::home, 119},
    {"End", scan_code::end, 117},
    {"Insert", scan_code::insert, 0},
    {"Delete", scan_code::del, 0},
};

DecodedBrowserKey keys(std::string code) { return {BrowserKeyAction::keys, {std::move(code)}}; }

// The number of a function key name "F1".."F10", else 0.
int function_key_number(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int number = 0;
  for (char ch : key.substr(1)) {
    if (ch < '0' || ch > '9') return 0;
    number = number * 10 + (ch - '0');
  }
  return number >= 1 && number <= 10 ? number : 0;
}

// Whether `key` is one character (one UTF-8 sequence), as a key that types text reports it.
bool one_character(std::string_view key) {
  if (key.empty()) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return key.size() == length;
}

}  // namespace

DecodedBrowserKey decode_browser_key(const BrowserKeyEvent& event) {
  const std::string_view key = event.key;
  if (key == "Enter" && event.alt) return {BrowserKeyAction::toggle_fullscreen, {}};
  if (key == "F11") return {BrowserKeyAction::toggle_sound, {}};
  if (key == "Enter") return keys("\r");
  if (key == "Escape") return keys("\x1b");
  if (key == "Backspace") return keys("\b");
  if (key == "Tab") return keys(event.shift ? extended_key(15) : std::string("\t"));
  for (const ExtendedKey& extended : extended_keys) {
    if (key != extended.key) continue;
    return keys(
        extended_key(event.ctrl && extended.with_ctrl != 0 ? extended.with_ctrl : extended.plain));
  }
  if (const int number = function_key_number(key))
    return keys(extended_key(static_cast<char>(scan_code::f1 + number - 1)));
  if (!one_character(key)) return {};
  // Ctrl and a letter: control codes 1-26. Ctrl with Alt is AltGr on some systems: it types.
  if (event.ctrl && !event.alt) {
    const char letter = key.size() == 1 ? static_cast<char>(key[0] | 0x20) : 0;
    if (letter >= 'a' && letter <= 'z')
      return keys(std::string(1, static_cast<char>(letter - 'a' + 1)));
    return {};
  }
  if (event.alt && !event.ctrl) return {};
  // Typed characters, in the user's keyboard layout; those code page 437 lacks are dropped.
  const auto bytes = utf8_to_cp437(key);
  if (!bytes || bytes->size() != 1) return {};
  return keys(*bytes);
}

}  // namespace tw
