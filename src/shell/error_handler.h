#pragma once
// The one error handler of the program: the message box for an error code. The main menu loop
// catches every run-time error, calls report_error, and carries on at the main menu.

#include <array>
#include <string>

#include "console/errors.h"
#include "toolkit/session.h"

namespace tw {

// A failure that is not a run-time error of the program (out of memory, a fault caught by the
// standard library) is shown as an unexpected error with this code.
inline constexpr int unexpected_failure_code = error_code::internal_error;

// The three message lines of the box for `code` (an empty line stays blank); the unexpected-error
// lines end with `support_telephone`.
std::array<std::string, 3> error_message_lines(int code, const std::string& support_telephone);

// Abandons any printer job, returns the display to 80-column text on page 0, shows the error box
// for `code` and waits for a key, which is dropped. The caller continues at the main menu.
void report_error(Session& session, int code);
// The same, with `note` (what a printer command said, say) in white below the box, rows 14 and
// 15, each cut to the screen's width; an empty note shows nothing.
void report_error(Session& session, int code, const std::string& note);

}  // namespace tw
