#include "games/missing_words/passage_file.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "console/video_memory.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"

namespace tw::missing_words {

namespace {

// A count read as a real and used as the end of a loop from 1: a count past its table would write
// outside it, so it is refused before anything is stored.
int read_count(ItemReader& reader, int limit, const std::string& what, const std::string& path) {
  const double value = reader.read_real();
  if (!(value >= 0) || value >= limit + 1)
    raise_error(error_code::subscript_out_of_range,
                what + " out of range in " + path + ": " + std::to_string(value));
  return static_cast<int>(std::floor(value));
}

// A screen position read as a real, as the screen takes it: the nearest whole number.
int read_position(ItemReader& reader) {
  const double value = reader.read_real();
  if (!(std::fabs(value) < 1e6))
    raise_error(error_code::illegal_function_call, "gap position " + std::to_string(value));
  return as_whole(value);
}

// The slot and the word written in it must lie on the screen, each within one row.
void check_on_screen(const GapRecord& gap, const std::string& path) {
  const int last_slot_column = gap.column + passage_layout::slot_width - 1;
  const int last_word_column =
      word_column(gap.column, gap.word) + static_cast<int>(gap.word.size()) - 1;
  if (gap.row < 1 || gap.row > text_rows || gap.column < 1 || last_slot_column > text_columns ||
      last_word_column > text_columns)
    raise_error(error_code::illegal_function_call, "gap \"" + gap.word + "\" off the screen in " +
                                                       path + " at row " + std::to_string(gap.row) +
                                                       ", column " + std::to_string(gap.column));
}

// An item that the page could not show whole (more than 20 lines) is refused while reading, not
// half-way through drawing the page.
void check_item_fits(const std::string& item) {
  wrap_text(!item.empty() && item[0] == '*' ? item.substr(1) : item, passage_layout::width,
            passage_layout::max_item_lines);
}

}  // namespace

int word_column(int slot_column, const std::string& word) {
  if (word.size() >= 7) return slot_column;
  if (word.size() >= 5) return slot_column + 1;
  return slot_column + 2;
}

int read_passage_file(Session& session, const std::string& file_name, PassageGaps& gaps) {
  const std::string path = session.config.data_directory.file(file_name);
  ItemReader reader = open_items(session.console.files(), path);
  PageStore& store = session.pages;
  const int page_count = read_count(reader, passage_layout::max_pages, "page count", path);
  for (int page = 1; page <= page_count; ++page) {
    const auto index = static_cast<std::size_t>(page - 1);
    const int item_count = read_count(reader, passage_layout::max_items, "item count", path);
    const int gap_count = read_count(reader, passage_layout::max_gaps, "gap count", path);
    store.counts[index] = item_count;
    gaps.counts[index] = gap_count;
    for (int item = 1; item <= item_count; ++item) {
      std::string& text = store.items[index][static_cast<std::size_t>(item)];
      text = reader.read_string();
      check_item_fits(text);
    }
    for (int gap = 1; gap <= gap_count; ++gap) {
      GapRecord& record =
          gaps.records[static_cast<std::size_t>(page)][static_cast<std::size_t>(gap)];
      record.word = reader.read_string();
      record.row = read_position(reader);
      record.column = read_position(reader);
      check_on_screen(record, path);
    }
  }
  return page_count;
}

}  // namespace tw::missing_words
