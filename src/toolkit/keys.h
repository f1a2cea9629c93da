#pragma once
// The names of the keys the screens look at. A key arrives as one character, or as NUL plus the
// scan code of an extended key; wait_key hands the screens the last character, so an arrow is its
// scan-code letter (Up "H") and the screens that care look at the extended flag as well.

#include "console/keyboard.h"

namespace tw {

inline constexpr char key_enter = 13;
inline constexpr char key_esc = 27;
inline constexpr char key_backspace = 8;
inline constexpr char key_tab = 9;
inline constexpr char key_ctrl_s = 19;  // the games' sound switch

// The scan-code characters of the extended keys (the keyboard's own scan codes: Up is 'H').
inline constexpr char scan_up = scan_code::up;
inline constexpr char scan_down = scan_code::down;
inline constexpr char scan_left = scan_code::left;
inline constexpr char scan_right = scan_code::right;
inline constexpr char scan_page_up = scan_code::page_up;
inline constexpr char scan_page_down = scan_code::page_down;
inline constexpr char scan_home = scan_code::home;
inline constexpr char scan_end = scan_code::end;
inline constexpr char scan_f2 = scan_code::f2;

// a-z to A-Z; every other character, the bytes above 127 among them, unchanged.
constexpr char upper_case(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
}

}  // namespace tw
