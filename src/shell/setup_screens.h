#pragma once
// The screens of the SETUP MENU. Each shows its value, lets the user change it, writes the whole
// configuration record when the user confirms, and returns. The speed screen, which a game calls
// as well, lives in the toolkit.

#include <string>

#include "toolkit/session.h"
#include "toolkit/speed_screen.h"

namespace tw {

// Text foreground and background of the notes and instructions. Enter saves them and rebuilds
// the notes template "screen.pic" in them; Esc keeps them in memory for the run, unsaved.
void text_colour_screen(Session& session);

// The colour of menu frames and title bars. Esc restores the colour on entry.
void menu_colour_screen(Session& session);

// The data directory, typed in; stored with a backslash at its end, or empty for the home
// directory.
void directory_screen(Session& session);

// "Epson" or "Laser". Esc restores the type on entry.
void printer_screen(Session& session);

// The data directory a typed setting stands for: a backslash appended when it does not end in
// one, and a lone backslash (or nothing) meaning the home directory, "".
std::string normalised_directory(std::string typed);

}  // namespace tw
