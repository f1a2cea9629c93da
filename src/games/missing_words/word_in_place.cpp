/*
 * Decides whether a word standing in a gap needs a capital, judging by the page text in front of
 * its slot. text_before wraps the stored items again to find that text; word_in_place hands such
 * text to starts_sentence and raises the first letter if the answer is yes. No state is kept, but
 * the page store must be filled first.
 */
#include "games/missing_words/word_in_place.h"

#include "games/missing_words/passage_file.h"
#include "toolkit/keys.h"
#include "toolkit/wrap_text.h"

namespace tw::missing_words {

namespace {
bool is_quote(char ch) { return ch == '\'' || ch == '"'; }
}  // namespace

bool starts_sentence(std::string_view text_before) {
  // Tested before blanks are skipped: a quote with a blank after it counts as a closing one, and
  // the mark before it decides.
  if (!text_before.empty() && is_quote(text_before.back())) return true;
  std::size_t end = text_before.find_last_not_of(' ');
  if (end == std::string_view::npos) return true;
  // A closing quote or bracket after the full stop: "... there.' [Word]".
  while (end > 0 && (is_quote(text_before[end]) || text_before[end] == ')')) --end;
  const char last = text_before[end];
  return last == '.' || last == '!' || last == '?';
}

std::string word_in_place(std::string_view text_before, const std::string& word) {
  std::string shown = word;
  if (!shown.empty() && starts_sentence(text_before)) shown[0] = upper_case(shown[0]);
  return shown;
}

std::string text_before(const PageStore& pages, int index, int row, int column) {
  if (index < 0 || index >= PageStore::max_pages) return {};
  const auto page = static_cast<std::size_t>(index);
  int first_row = passage_layout::first_row;
  for (int item = 1; item <= pages.counts[page] && item < PageStore::max_items; ++item) {
    std::string text = pages.items[page][static_cast<std::size_t>(item)];
    if (!text.empty() && text.front() == '*') text.erase(0, 1);
    const std::vector<std::string> lines =
        wrap_text(text, passage_layout::width, passage_layout::max_item_lines);
    const int rows = static_cast<int>(lines.size());
    // first_row starts at 7 and grows by the lines of each item passed: after items of 2 and 3
    // lines, item 3 starts at row 12.
    if (row < first_row + rows) {
      if (row < first_row) return {};
      std::string before;
      for (int line = 0; line < row - first_row; ++line)
        before += lines[static_cast<std::size_t>(line)] + " ";
      // Column 10 gives 0, so a slot at the left edge takes nothing from its own row; column 15
      // takes 5 characters.
      const int into = column - passage_layout::column;
      const std::string& line = lines[static_cast<std::size_t>(row - first_row)];
      if (into > 0) before += line.substr(0, static_cast<std::size_t>(into));
      return before;
    }
    first_row += rows;
  }
  return {};
}

}  // namespace tw::missing_words
