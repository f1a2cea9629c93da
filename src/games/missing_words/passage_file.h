#pragma once
// A passage file of the missing-words game: pages of notes-style text items, each page with the
// gaps asked on it. The text leaves a 9-character slot for each missing word; a gap record names
// the word and the screen row and column where its slot begins.
//
// The file: the page count; then for each page its item count, its gap count, the items, and the
// gap records (word, row, column). The page texts go into the notes viewer's page store (file page
// k into store page k - 1, items from index 1); the gaps into the tables below.

#include <array>
#include <string>

#include "toolkit/session.h"

namespace tw::missing_words {

// The layout of a passage page, shared with the data builder: the items are written as the notes
// viewer writes them, wrapped at 62 columns from row 7, column 10, within the text area's rows
// 7-20.
namespace passage_layout {
inline constexpr int first_row = 7;
inline constexpr int last_row = 20;
inline constexpr int column = 10;
inline constexpr int width = 62;
inline constexpr int slot_width = 9;       // the placeholder "_?__?__?_"
inline constexpr int max_item_lines = 20;  // what show_notes_item writes of one item
inline constexpr int max_pages = 6;
inline constexpr int max_items = 20;
inline constexpr int max_gaps = 20;
}  // namespace passage_layout

struct GapRecord {
  std::string word;
  int row = 0;
  int column = 0;  // of the slot's first character
};

// The gap tables: counts by page 0-5, records by page 1-6 and gap 1-20.
struct PassageGaps {
  std::array<int, passage_layout::max_pages> counts{};
  std::array<std::array<GapRecord, passage_layout::max_gaps + 1>, passage_layout::max_pages + 1>
      records;
  const GapRecord& at(int page, int gap) const {
    return records.at(static_cast<std::size_t>(page)).at(static_cast<std::size_t>(gap));
  }
};

// The column where the word is written inside the slot that starts at `slot_column`: words of 7
// or more characters from the slot's start, of 5 or 6 one column in, shorter ones two columns in.
int word_column(int slot_column, const std::string& word);

// Reads data directory + `file_name` into session.pages and `gaps`; returns the page count.
// Raises 53 for a missing file, 62 for one that ends early, 9 for a count beyond the tables
// (6 pages, 20 items, 20 gaps a page) or an item longer than 20 lines, and 5 for a gap whose slot
// or word lies off the screen.
int read_passage_file(Session& session, const std::string& file_name, PassageGaps& gaps);

}  // namespace tw::missing_words
