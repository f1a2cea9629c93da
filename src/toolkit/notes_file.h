#pragma once
// The notes file: a page count, then for each page its item count and its items. Notes, plot
// summaries, character studies and game instructions all share it.

#include <cstddef>
#include <string>

#include "toolkit/session.h"

namespace tw {

// Far more than a notes file holds (17 pages of 21 items of a few hundred characters, 4 KiB
// allowed for each): a larger file is no notes file and is never read into memory.
inline constexpr std::size_t largest_notes_file_bytes = 2 * 1024 * 1024;

// Reads the notes file at `path` (a DOS name, as a rule data directory + file name) into
// session.pages: page k of the file into page k - 1 of the store, items from index 0, and each
// page's item count into counts[k - 1]. The counts are read as real items and the items as
// strings. Returns the number of pages. A count that is negative or over the store's capacity
// (17 pages, 21 items a page) raises 9; a file that ends early raises 62; a file larger than
// largest_notes_file_bytes raises 6 before it is read.
int read_notes_file(Session& session, const std::string& path);

}  // namespace tw
