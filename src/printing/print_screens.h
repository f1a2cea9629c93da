#pragma once
// The screens that the printing of notes and essay topics shares: the confirmation over a
// patterned screen, the "PRINTING NOW" window and the finished window.

#include <string>
#include <vector>

#include "console/printer.h"
#include "toolkit/session.h"

namespace tw {

// "Versello Computer Programmes - " and the title of the configuration record: the heading of
// the printing screen and of every printed notes page.
std::string print_heading(const Session& session);

// The patterned screen with the heading and the window titled `window_title` that names what is
// to be printed (`subject`, at row 8) and the printer; waits for a key. False when it was Esc.
bool confirm_printing(Session& session, const std::string& window_title,
                      const std::string& subject);

// The window with the blinking "PRINTING NOW", shown while the printout is sent.
void show_printing_now(Session& session);

// The finished window over columns 23 to `right_column` with "Finished Printing" and
// `return_text`, and below it, on the patterned screen, where the printout went (destination_rows
// of the printer's last destination, each centred from row 21 in white on blue); waits for a key.
void show_printing_finished(Session& session, int right_column, const std::string& return_text);

// " Saved in <path> " for a file, " Sent to <command> " for a command, nothing when the printer
// cannot tell; a blank either side in the 80 columns. A path too long for one row is two: the
// folder (its middle left out as "..." should it still not fit), then the file's name. The name
// comes as UTF-8: a character that code page 437 lacks is shown as "?".
std::vector<std::string> destination_rows(const PrintDestination& destination);

}  // namespace tw
