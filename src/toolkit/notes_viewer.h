#pragma once
// The notes viewer: a notes file shown page by page over the template picture, pages drawn ahead
// on hidden screen pages so that a page turn is instant.

#include <string>
#include <vector>

#include "toolkit/session.h"

namespace tw {

// Shows data directory + `file_name` under `title` until Esc, or until the user has printed it.
void view_notes(Session& session, const std::string& file_name, const std::string& title);

// Writes one item from the current row at `column`, wrapped to `width`; a "*" item in white.
void show_notes_item(Session& session, std::string text, int column, int width);

}  // namespace tw
