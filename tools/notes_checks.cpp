/*
 * Refuses notes and topic files that the viewer or the printing could not take whole.
 * check_notes_file goes from the file to its pages and their items, measures each item at both
 * screen and print width, and then adds up rows for the page and entries for the file.
 * check_topic_file does the same for the flat list of lines in a topic. The first broken rule
 * throws, so a run reports one fault at a time.
 */
#include "notes_checks.h"

#include <algorithm>

#include "builders.h"
#include "notes_text.h"

namespace tw::build {
namespace {

// Takes off one mark at most, so "**x" becomes "*x"; text without the mark, or empty, comes back
// unchanged.
std::string without_mark(const std::string& text, char mark) {
  return !text.empty() && text[0] == mark ? text.substr(1) : text;
}

// `page_index` counts from 0 and is shown from 1; `line` is the source line of the page or of one
// item, as the caller chooses.
std::string page_place(const NotesFile& file, std::size_t page_index, int line) {
  return file.name + " page " + std::to_string(page_index + 1) + " (" + file.source.string() + ":" +
         std::to_string(line) + ")";
}

int screen_lines(const std::string& item) {
  return wrapped_line_count(without_mark(item, '*'), screen_width);
}

// The printing indents every line of a "*" item by two blanks.
int print_lines(const std::string& item) {
  const bool italic = !item.empty() && item[0] == '*';
  return wrapped_line_count(without_mark(item, '*'), print_width, italic ? "  " : "");
}

void check_item(const NotesFile& file, std::size_t page_index, std::size_t item_index,
                const SourceItem& item) {
  const std::string where =
      page_place(file, page_index, item.source_line) + " item " + std::to_string(item_index + 1);
  // An item of "*" alone is caught too, since nothing is left once its mark is off.
  if (without_mark(item.text, '*').empty())
    throw BuildError(where + ": empty item (the printing would stop at it)");
  if (item.text == "Break")
    throw BuildError(where + ": an item 'Break' would print as the end of a page");
  // The two counts can differ because the widths do, so an item has to keep within the limit in
  // both.
  if (screen_lines(item.text) > max_item_lines || print_lines(item.text) > max_item_lines)
    throw BuildError(where + ": the item wraps into more than " + std::to_string(max_item_lines) +
                     " lines");
}

}  // namespace

// Nothing is added between items: items of 3, 1 and 10 lines fill the 14 rows exactly.
int page_rows(const NotesPage& page) {
  int rows = 0;
  for (const SourceItem& item : page.items) rows += screen_lines(item.text);
  return rows;
}

void check_notes_file(const NotesFile& file) {
  const std::string where = file.name + " (" + file.source.string() + ")";
  if (file.pages.empty()) throw BuildError(where + ": no @page");
  if (file.pages.size() > static_cast<std::size_t>(max_pages))
    throw BuildError(where + ": " + std::to_string(file.pages.size()) +
                     " pages; the viewer holds " + std::to_string(max_pages));
  std::size_t entries = 0;
  for (std::size_t p = 0; p < file.pages.size(); ++p) {
    const NotesPage& page = file.pages[p];
    const std::string page_where = page_place(file, p, page.source_line);
    if (page.items.empty()) throw BuildError(page_where + ": the page has no items");
    if (page.items.size() > static_cast<std::size_t>(max_items_per_page))
      throw BuildError(page_where + ": " + std::to_string(page.items.size()) +
                       " items; a page holds " + std::to_string(max_items_per_page));
    for (std::size_t i = 0; i < page.items.size(); ++i) check_item(file, p, i, page.items[i]);
    // The row total is a stricter test than the one for items: a single item of 15 lines passes
    // check_item but overfills the page.
    const int rows = page_rows(page);
    if (rows > screen_rows)
      throw BuildError(page_where + ": the page takes " + std::to_string(rows) +
                       " rows; the text area holds " + std::to_string(screen_rows));
    // Each page costs one entry beside its items. Fourteen pages of 14 one-line items fit the
    // viewer, yet make 14 * 15 = 210 entries and are refused.
    entries += page.items.size() + 1;
  }
  if (entries > static_cast<std::size_t>(max_print_entries))
    throw BuildError(where + ": " + std::to_string(entries) +
                     " items plus pages; the printing holds " + std::to_string(max_print_entries));
}

void check_topic_file(const TopicFile& file) {
  const std::string where = file.name + " (" + file.source.string() + ")";
  if (file.lines.empty()) throw BuildError(where + ": no lines");
  // Counts the lines of the source, before any paragraph is wrapped.
  if (file.lines.size() > static_cast<std::size_t>(max_topic_lines))
    throw BuildError(where + ": " + std::to_string(file.lines.size()) +
                     " lines; a topic prints at most " + std::to_string(max_topic_lines));
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& text = file.lines[i].text;
    const std::string line_where = file.name + " line " + std::to_string(i + 1) + " (" +
                                   file.source.string() + ":" +
                                   std::to_string(file.lines[i].source_line) + ")";
    if (!text.empty() && text[0] == '*') {
      // The "*" is not counted, so 76 characters including it still pass. With the five blanks in
      // front, 75 characters reach column 80.
      if (text.size() - 1 > static_cast<std::size_t>(max_sub_heading_length))
        throw BuildError(line_where + ": a sub-heading longer than " +
                         std::to_string(max_sub_heading_length) + " characters runs off the line");
      // A sub-heading is never wrapped, so the paragraph test below does not apply to it.
      continue;
    }
    // An italic paragraph loses its "!" on the first line; count it both ways.
    const int lines = std::max(wrapped_line_count(text, topic_width),
                               wrapped_line_count(without_mark(text, '!'), topic_width));
    if (lines > max_item_lines)
      throw BuildError(line_where + ": the paragraph wraps into " + std::to_string(lines) +
                       " lines at " + std::to_string(topic_width) + " columns; at most " +
                       std::to_string(max_item_lines));
  }
}

}  // namespace tw::build
