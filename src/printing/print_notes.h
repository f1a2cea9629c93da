#pragma once
// Printing of notes files and essay topics.

#include <string>

#include "toolkit/session.h"

namespace tw {

// Prints the notes file at `path` (data directory + name) under `title`, after the user confirms.
void print_notes(Session& session, const std::string& path, const std::string& title);

// Prints an essay topic file (data directory + name) with its plan.
void print_topic(Session& session, const std::string& path);

}  // namespace tw
