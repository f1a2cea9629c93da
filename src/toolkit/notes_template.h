#pragma once
// The notes page template "screen.pic": the background of every notes page. Its text area (rows
// 6-20, columns 9-72, framed on rows 5 and 21 and columns 8 and 73) is drawn in the text colours;
// around it are the page-number labels of row 2 and the key prompts of row 24.

#include "toolkit/session.h"

namespace tw {

inline constexpr const char* notes_template_file = "screen.pic";

// Row 24 of the template: where each key prompt lies. The viewer blanks columns 23-44 or 29-57 on
// the first page and 1-28 or 2-29 on the last, so the PgDn prompt stays within 2-22, the PgUp
// prompt within 30-44, and the prompts that always apply start at column 58.
inline constexpr int prompt_row = 24;
inline constexpr int page_down_prompt_column = 5;
inline constexpr int page_up_prompt_column = 30;
inline constexpr int other_prompts_column = 61;

// The framed text area in the current text colours of session.config, on the active page.
void draw_template_text_area(Session& session);

// The whole template on the active page: background, labels, prompts and the text area.
void draw_notes_template(Session& session);

// Rebuilds "screen.pic" in the current text colours: the file is loaded onto page 1 (page 0 stays
// visible), its text area redrawn and page 1 saved back; then page 0 is active and visible again.
void rebuild_notes_template(Session& session);

}  // namespace tw
