// Key decoding of the browser frontend: the DOM's key events come out as the same PC key codes
// that the window gives for the same keys.

#include "host/browser/browser_keys.h"

#include <gtest/gtest.h>

#include "console/keyboard.h"

namespace tw {
namespace {

// One key event as the browser reports it and what should come of it. `key` is the DOM's name of
// the key in UTF-8: the character itself for a printing key, a word such as "Enter" for the
// others. `code` stays empty unless the action is `keys`.
struct KeyCase {
  const char* key;
  bool ctrl, alt, shift;
  BrowserKeyAction action;
  std::string code;  // the one key code the program receives, when it receives one
};

// Ctrl with a letter gives the letter's place in the alphabet, whatever its case: s is the 19th,
// hence 0x13, and z the 26th, hence 0x1A. Ctrl changes the code of some named keys, such as the
// left and right arrows, but not of ArrowDown. Ctrl with Alt has to be told from Ctrl alone, or
// characters typed with AltGr would be lost. The accented letter arrives as two UTF-8 bytes and
// leaves as a single byte.
const KeyCase key_cases[] = {
    {"a", false, false, false, BrowserKeyAction::keys, "a"},
    {"A", false, false, true, BrowserKeyAction::keys, "A"},
    {"7", false, false, false, BrowserKeyAction::keys, "7"},
    {" ", false, false, false, BrowserKeyAction::keys, " "},
    {"\xC3\xA9", false, false, false, BrowserKeyAction::keys, "\x82"},     // e acute, code page 437
    {"\xE2\x82\xAC", false, false, false, BrowserKeyAction::ignored, ""},  // the euro: not in 437
    {"Enter", false, false, false, BrowserKeyAction::keys, "\r"},
    {"Enter", false, true, false, BrowserKeyAction::toggle_fullscreen, ""},
    {"Escape", false, false, false, BrowserKeyAction::keys, "\x1b"},
    {"Backspace", false, false, false, BrowserKeyAction::keys, "\b"},
    {"Tab", false, false, false, BrowserKeyAction::keys, "\t"},
    {"Tab", false, false, true, BrowserKeyAction::keys, extended_key(15)},
    {"ArrowUp", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::up)},
    {"ArrowDown", true, false, false, BrowserKeyAction::keys, extended_key(scan_code::down)},
    {"ArrowLeft", true, false, false, BrowserKeyAction::keys, extended_key(scan_code::ctrl_left)},
    {"ArrowRight", true, false, false, BrowserKeyAction::keys, extended_key(scan_code::ctrl_right)},
    {"PageUp", true, false, false, BrowserKeyAction::keys, extended_key(static_cast<char>(132))},
    {"PageDown", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::page_down)},
    {"Home", true, false, false, BrowserKeyAction::keys, extended_key(119)},
    {"End", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::end)},
    {"Insert", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::insert)},
    {"Delete", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::del)},
    {"F1", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::f1)},
    {"F9", false, false, false, BrowserKeyAction::keys,  // reading aloud, also the page's button
     extended_key(static_cast<char>(scan_code::f1 + 8))},
    {"F10", false, false, false, BrowserKeyAction::keys, extended_key(scan_code::f10)},
    {"F11", false, false, false, BrowserKeyAction::toggle_sound, ""},
    {"F12", false, false, false, BrowserKeyAction::ignored, ""},
    {"s", true, false, false, BrowserKeyAction::keys, "\x13"},  // Ctrl+S, kept from the browser
    {"S", true, false, true, BrowserKeyAction::keys, "\x13"},
    {"a", true, false, false, BrowserKeyAction::keys, "\x01"},
    {"z", true, false, false, BrowserKeyAction::keys, "\x1a"},
    {"1", true, false, false, BrowserKeyAction::ignored, ""},
    {"x", false, true, false, BrowserKeyAction::ignored, ""},  // Alt and a letter: the browser's
    {"@", true, true, false, BrowserKeyAction::keys, "@"},     // AltGr, reported as Ctrl+Alt
    {"Shift", false, false, true, BrowserKeyAction::ignored, ""},
    {"Control", true, false, false, BrowserKeyAction::ignored, ""},
    {"Dead", false, false, false, BrowserKeyAction::ignored, ""},
    {"Unidentified", false, false, false, BrowserKeyAction::ignored, ""},
};

TEST(BrowserKeys, DecodesAsTheWindowDoes) {
  for (const KeyCase& c : key_cases) {
    // Names the failing row by key and modifiers, for example "Tab shift", because several rows
    // share a key and differ in the modifiers alone.
    SCOPED_TRACE(std::string(c.key) + (c.ctrl ? " ctrl" : "") + (c.alt ? " alt" : "") +
                 (c.shift ? " shift" : ""));
    // The braces fill the event by position, so the order key, ctrl, alt, shift has to agree with
    // its declaration.
    const DecodedBrowserKey decoded = decode_browser_key({c.key, c.ctrl, c.alt, c.shift});
    EXPECT_EQ(decoded.action, c.action);
    if (c.action == BrowserKeyAction::keys) {
      // codes[0] is read next, so a wrong count must stop the test. An extended key still counts
      // as one code, since an entry is a whole string.
      ASSERT_EQ(decoded.codes.size(), 1u);
      EXPECT_EQ(decoded.codes[0], c.code);
    } else {
      // A key that is ignored or switches something in the frontend must not also reach the
      // program: Alt+Enter would otherwise toggle the full screen and type a carriage return.
      EXPECT_TRUE(decoded.codes.empty());
    }
  }
}

}  // namespace
}  // namespace tw
