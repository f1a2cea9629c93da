#include "games/missing_words/passage_reading.h"

#include <cctype>
#include <vector>

#include "console/console.h"
#include "console/spoken_text.h"

namespace tw::missing_words {

namespace {
constexpr std::string_view placeholder = "_?__?__?_";
constexpr std::string_view gap_word = "blank";
}  // namespace

std::string spoken_passage(const Console& console, const PassageGaps& gaps, int page) {
  const std::vector<std::string> screen = visible_text_rows(console);
  std::vector<std::string> rows(screen.begin() + passage_layout::first_row - 1,
                                screen.begin() + passage_layout::last_row);
  // A slot that holds no word (blank, or the blinking placeholder) is a gap; a filled one shows
  // its word, which is read as it stands.
  const int count = page >= 1 && page <= passage_layout::max_pages
                        ? gaps.counts[static_cast<std::size_t>(page - 1)]
                        : 0;
  for (int gap = count; gap >= 1; --gap) {
    const GapRecord& record = gaps.at(page, gap);
    if (record.row < passage_layout::first_row || record.row > passage_layout::last_row) continue;
    std::string& row = rows[static_cast<std::size_t>(record.row - passage_layout::first_row)];
    const auto start = static_cast<std::size_t>(record.column - 1);
    if (start + passage_layout::slot_width > row.size()) continue;
    const std::string slot = row.substr(start, passage_layout::slot_width);
    if (slot == placeholder || slot.find_first_not_of(' ') == std::string::npos) {
      // Punctuation after the gap stays against it ("blank."), a word after it apart.
      const std::size_t after = start + passage_layout::slot_width;
      const bool word_follows =
          after < row.size() && std::isalnum(static_cast<unsigned char>(row[after]));
      row.replace(start, passage_layout::slot_width,
                  " " + std::string(gap_word) + (word_follows ? " " : ""));
    }
  }
  // The rows of the text area run on as the passage does.
  std::string passage;
  for (const std::string& row : rows) passage += row + " ";
  return join_spoken({passage});
}

}  // namespace tw::missing_words
