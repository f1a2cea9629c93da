#include "games/missing_words/passage_reading.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "console/console.h"
#include "console/spoken_text.h"

namespace tw::missing_words {

namespace {
constexpr std::string_view placeholder = "_?__?__?_";
constexpr std::string_view gap_word = "blank";
}  // namespace

namespace {

// Stands for the gap being asked until the sentence around it is found.
constexpr char asked_mark = '\x01';

// The page's text with its gaps read as "blank", the gap `asked` (0 for none) as the mark.
std::string passage_text(const Console& console, const PassageGaps& gaps, int page, int asked) {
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
      const std::string word = gap == asked ? std::string(1, asked_mark) : std::string(gap_word);
      row.replace(start, passage_layout::slot_width, " " + word + (word_follows ? " " : ""));
    }
  }
  // The rows of the text area run on as the passage does.
  std::string passage;
  for (const std::string& row : rows) passage += row + " ";
  return join_spoken({passage});
}

}  // namespace

std::string spoken_passage(const Console& console, const PassageGaps& gaps, int page) {
  return passage_text(console, gaps, page, 0);
}

std::string spoken_gap_sentence(const Console& console, const PassageGaps& gaps, int page,
                                int gap) {
  std::string passage = passage_text(console, gaps, page, gap);
  const std::size_t mark = passage.find(asked_mark);
  if (mark == std::string::npos) return {};
  // From after the full stop before the gap to the one after it.
  const auto ends_sentence = [&](std::size_t at) {
    return (passage[at] == '.' || passage[at] == '!' || passage[at] == '?') &&
           (at + 1 == passage.size() || passage[at + 1] == ' ');
  };
  std::size_t start = mark;
  while (start > 0 && !ends_sentence(start - 1)) --start;
  std::size_t end = mark;
  while (end < passage.size() && !ends_sentence(end)) ++end;
  std::string sentence = passage.substr(start, std::min(end + 1, passage.size()) - start);
  sentence.replace(sentence.find(asked_mark), 1, gap_word);
  return join_spoken({sentence});
}

}  // namespace tw::missing_words
