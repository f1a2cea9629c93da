#pragma once
// The notes file: a page count, then for each page its item count and its items. Notes, plot
// summaries, character studies and game instructions all share it.

#include <string>

#include "toolkit/session.h"

namespace tw {

// Reads the notes file at `path` (a DOS name, as a rule data directory + file name) into
// session.pages: page k of the file into page k - 1 of the store, items from index 0, and each
// page's item count into counts[k - 1]. The counts are read as real items and the items as
// strings. Returns the number of pages. A count that is negative or over the store's capacity
// (17 pages, 21 items a page) raises 9; a file that ends early raises 62.
int read_notes_file(Session& session, const std::string& path);

}  // namespace tw
