#pragma once
// Printing of notes files and essay topics.

#include <string>

#include "toolkit/session.h"

namespace tw {

// Prints the notes file at `path` (data directory + name) under `title`, after the user confirms:
// three notes pages to a sheet, each sheet under a header with the page number.
void print_notes(Session& session, const std::string& path, const std::string& title);

// Prints the essay topic file `file_name` ("TOPIC1.NTS"), read from the data directory, with its
// plan, after the user confirms.
void print_topic(Session& session, const std::string& file_name);

// Makes print_notes the routine the notes viewer's P key calls and print_topic the one of the
// PRINT TOPICS MENU. The program calls it at start-up.
void install_printing(Session& session);

}  // namespace tw
