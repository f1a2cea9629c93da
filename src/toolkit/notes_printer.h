#pragma once
// The routine the notes viewer's P key hands the file to: print_notes, or a stand-in that a test
// puts in its place to see what the viewer passes on.

#include <string>

#include "toolkit/session.h"

namespace tw {

using NotesPrinter = void (*)(Session& session, const std::string& path, const std::string& title);

// The current routine; assign to it to replace it.
NotesPrinter& notes_printer();

}  // namespace tw
