#pragma once
// The checks a notes or topic file must pass before it is delivered: that every page fits the
// viewer's text area and the page store, and that the printing can print it whole. A failure
// throws BuildError naming the file, the page (or line) and the reason.

#include "notes_source.h"

namespace tw::build {

// The viewer shows items wrapped at 62 columns in rows 7-20; its page store holds 17 pages of 21
// items, an item at most 20 lines. The printing takes 20 pages, 199 items plus pages, and wraps
// at 64 columns.
inline constexpr int screen_width = 62;
inline constexpr int screen_rows = 14;
inline constexpr int max_pages = 17;
inline constexpr int max_items_per_page = 21;
inline constexpr int max_item_lines = 20;
inline constexpr int print_width = 64;
inline constexpr int max_print_entries = 199;

// A topic prints at most 50 lines, each paragraph wrapped at 60 columns into at most 20 lines; a
// sub-heading is printed unwrapped after five blanks and must fit the printed line.
inline constexpr int max_topic_lines = 50;
inline constexpr int topic_width = 60;
inline constexpr int max_sub_heading_length = 75;

void check_notes_file(const NotesFile& file);
void check_topic_file(const TopicFile& file);

// The rows a page takes on screen (each item wrapped at 62, a "*" item without its "*").
int page_rows(const NotesPage& page);

}  // namespace tw::build
