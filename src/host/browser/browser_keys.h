#pragma once
// Keyboard events of a web page decoded to PC key codes, as the window decodes SDL's: typed
// characters in code page 437, extended keys with NUL and a scan code, Ctrl and a letter as a
// control code.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct BrowserKeyEvent {
  std::string_view key;  // the DOM KeyboardEvent.key: "a", "A", "Enter", "ArrowUp", "F1" ...
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

enum class BrowserKeyAction {
  ignored,            // the browser keeps the key (F12, keys the program never reads)
  keys,               // the program receives `codes`; the page keeps the browser from acting on it
  toggle_fullscreen,  // Alt+Enter, as in the window
  toggle_sound,       // F11, as in the window: the sound off and on again
};

struct DecodedBrowserKey {
  BrowserKeyAction action = BrowserKeyAction::ignored;
  std::vector<std::string> codes;
};

DecodedBrowserKey decode_browser_key(const BrowserKeyEvent& event);

}  // namespace tw
