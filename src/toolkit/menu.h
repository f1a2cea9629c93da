#pragma once
// The highlighted-bar menu and the three small routines that live with it.

#include <string>

#include "toolkit/session.h"
#include "toolkit/text_box.h"

namespace tw {

// Draws session.menu as a full-screen framed menu and returns the item chosen with Enter (1..n).
int run_menu(Session& session);

// Waits for one key; sets session.key and returns its last character (not case-converted).
char wait_key(Session& session);

// A double-line box with blank interior in the current colours on the active page; hides the cursor.
void draw_box(Session& session, int top, int left, int bottom, int right);
inline void draw_box(Session& session, const TextBox& box) {
  draw_box(session, box.top, box.left, box.bottom, box.right);
}

// Cuts `text` to its first line, exactly `width` characters (padded with blanks), at the last blank
// that fits; `rest` receives what remains, trailing blanks removed.
void split_line(std::string& text, std::string& rest, int width);

// A whole number as the program writes it on screen and paper: a blank for the sign (or "-"), the
// digits, and a blank after them (" 7 ", "-3 ").
std::string number_text(long value);

}  // namespace tw
