/*
 * Turns what the screen shows into text fit to be spoken. Cells are first read into fixed-width
 * rows, with line-drawing characters made blanks; on a graphics screen the rows are then thinned
 * to words. A box drawn on top can be split from the rows under it, provided its corners are still
 * found in video memory. Rows or phrases are then joined into one line with pauses between them,
 * and key names are respelled as they are said. Nothing is kept between calls but the compiled
 * patterns.
 */
#include "console/spoken_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <string_view>

#include "console/console.h"

namespace tw {

namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

// The part with runs of blanks made one and none at either end.
std::string collapsed(std::string_view part) {
  std::string text;
  for (char ch : part) {
    if (is_blank(ch)) {
      if (!text.empty() && text.back() != ' ') text.push_back(' ');
    } else {
      text.push_back(ch);
    }
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Whether the text ends as a sentence or clause does, closing quotes and brackets aside.
bool ends_with_pause(std::string_view text) {
  // A closing quote or bracket hides the mark that matters: `"Stop."` is judged by its full stop,
  // so no second one follows.
  while (!text.empty() && (text.back() == '"' || text.back() == '\'' || text.back() == ')'))
    text.remove_suffix(1);
  if (text.empty()) return true;
  const char last = text.back();
  return last == '.' || last == '!' || last == '?' || last == ':' || last == ';' || last == ',';
}

// A picture's lines and dots read back as '_', '?' or '.' by chance: on a graphics screen only
// the runs of characters that hold a letter or a digit are words.
std::string words_only(const std::string& row) {
  std::string words;
  std::size_t at = 0;
  while (at < row.size()) {
    const std::size_t start = row.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    std::size_t end = row.find(' ', start);
    if (end == std::string::npos) end = row.size();
    const std::string_view word(row.data() + start, end - start);
    // A run is kept or dropped whole: "__ .? SCORE: 5" gives "SCORE: 5", the colon staying with
    // its word.
    if (std::any_of(word.begin(), word.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
      if (!words.empty()) words.push_back(' ');
      words.append(word);
    }
    at = end;
  }
  return words;
}

// A word written down a picture, one letter a row ("ROAD" beside a track): three or more letters
// one under the other, each alone in its row, are read as the word at the place of its first.
void join_letters_down(std::vector<std::string>& rows) {
  // Cells beyond either end of the row count as blank, so a letter in the first or last column can
  // still stand alone.
  const auto lone_letter = [&](std::size_t row, std::size_t column) {
    const std::string& text = rows[row];
    const auto blank_at = [&](std::size_t at) { return at >= text.size() || text[at] == ' '; };
    return column < text.size() && std::isalpha(static_cast<unsigned char>(text[column])) &&
           (column == 0 || blank_at(column - 1)) && blank_at(column + 1);
  };
  struct Found {
    std::size_t row, column;
    std::string word;
  };
  std::vector<Found> found;
  const std::size_t columns = rows.empty() ? 0 : rows.front().size();
  for (std::size_t column = 0; column < columns; ++column) {
    for (std::size_t top = 0; top < rows.size();) {
      std::size_t end = top;
      while (end < rows.size() && lone_letter(end, column)) ++end;
      if (end - top >= 3) {
        std::string word;
        // The letters are blanked as they are gathered, or each would be read again in its own
        // row. Row widths stay unchanged until all columns are scanned, so the column numbers in
        // `found` hold.
        for (std::size_t row = top; row < end; ++row) {
          word.push_back(rows[row][column]);
          rows[row][column] = ' ';
        }
        found.push_back({top, column, word});
      }
      // A run of one or two letters is passed over untouched; where there is no lone letter, the
      // step of one row keeps the loop moving.
      top = end > top ? end : top + 1;
    }
  }
  // From the right, so that each insertion leaves the places of those before it.
  for (auto at = found.rbegin(); at != found.rend(); ++at)
    rows[at->row].insert(at->column, " " + at->word + " ");
}

}  // namespace

namespace {

// With `rows` set, a small letter on either side of the break means the sentence runs on: "Press
// the" and "Enter key" join with a blank, while "SCORE 10" and "LIVES 3" become "SCORE 10. LIVES
// 3". Without it, only closing punctuation spares the added full stop. Blank parts leave no trace.
std::string joined(const std::vector<std::string>& parts, bool rows) {
  const auto small = [](char c) { return c >= 'a' && c <= 'z'; };
  std::string line;
  for (const std::string& raw : parts) {
    const std::string part = collapsed(raw);
    if (part.empty()) continue;
    if (!line.empty()) {
      const bool continues = rows && (small(part.front()) || small(line.back()));
      line += continues || ends_with_pause(line) ? " " : ". ";
    }
    line += part;
  }
  return line;
}

}  // namespace

std::string join_spoken(const std::vector<std::string>& parts) { return joined(parts, false); }

std::string join_rows(const std::vector<std::string>& rows) { return joined(rows, true); }

bool is_drawing_character(unsigned char ch) { return (ch >= 176 && ch <= 223) || ch == 254; }

namespace {

// One character in gives one out, so a character's place in the row is still its screen column.
char readable(unsigned char ch) noexcept {
  return ch < 32 || ch == 255 || is_drawing_character(ch) ? ' ' : static_cast<char>(ch);
}

}  // namespace

std::vector<std::string> visible_text_rows(const Console& console) {
  if (console.mode() != ScreenMode::text80) {
    // Letters down the picture must be joined while columns still line up, since words_only closes
    // the gaps. Rows returned for a graphics screen therefore no longer match screen columns.
    std::vector<std::string> texts = text_rows_in_place(console);
    join_letters_down(texts);
    std::vector<std::string> rows;
    for (const std::string& text : texts) rows.push_back(words_only(text));
    return rows;
  }
  return text_rows_in_place(console);
}

std::vector<std::string> text_rows_in_place(const Console& console) {
  std::vector<std::string> rows;
  if (console.mode() == ScreenMode::text80) {
    // Reads the page being displayed; rows and columns count from 1 here, but from 0 in the
    // graphics grid below.
    const VideoMemory& video = console.video_memory();
    for (int row = 1; row <= text_rows; ++row) {
      std::string text(text_columns, ' ');
      for (int column = 1; column <= text_columns; ++column)
        text[static_cast<std::size_t>(column - 1)] =
            readable(video[text_cell_offset(console.visual_page(), row, column)]);
      rows.push_back(std::move(text));
    }
    return rows;
  }
  const auto grid = console.graphics_text();
  for (int row = 0; row < graphics_text_rows; ++row) {
    std::string text(graphics_text_columns, ' ');
    for (int column = 0; column < graphics_text_columns; ++column)
      text[static_cast<std::size_t>(column)] =
          readable(static_cast<unsigned char>(grid[row * graphics_text_columns + column]));
    rows.push_back(std::move(text));
  }
  return rows;
}

// Only the four corners are compared, so text inside the box may change while it still counts as
// shown. The bounds are tested before any cell is read.
bool box_shown(const Console& console, const ScreenBox& box) {
  if (console.mode() != ScreenMode::text80 || console.visual_page() != box.page) return false;
  if (box.top < 1 || box.left < 1 || box.bottom > text_rows || box.right > text_columns ||
      box.bottom <= box.top || box.right <= box.left)
    return false;
  const VideoMemory& video = console.video_memory();
  const auto at = [&](int row, int column) {
    return video[text_cell_offset(box.page, row, column)];
  };
  // Single-line and double-line corners.
  const auto either = [](std::uint8_t ch, std::uint8_t single, std::uint8_t twice) {
    return ch == single || ch == twice;
  };
  return either(at(box.top, box.left), 0xDA, 0xC9) && either(at(box.top, box.right), 0xBF, 0xBB) &&
         either(at(box.bottom, box.left), 0xC0, 0xC8) &&
         either(at(box.bottom, box.right), 0xD9, 0xBC);
}

// Needs a box that box_shown accepts: its limits index the rows unchecked, and full-width text
// rows are assumed. With left 10 and right 20, `first` is 9 and `width` 11. The cut is filled with
// blanks, so text to the right of the box keeps its column.
RowsAroundBox rows_around_box(const Console& console, const ScreenBox& box) {
  RowsAroundBox rows;
  rows.under = visible_text_rows(console);
  for (int row = box.top; row <= box.bottom; ++row) {
    std::string& under = rows.under[static_cast<std::size_t>(row - 1)];
    const auto first = static_cast<std::size_t>(box.left - 1);
    const auto width = static_cast<std::size_t>(box.right - box.left + 1);
    rows.inside.push_back(under.substr(first, width));
    under.replace(first, width, width, ' ');
  }
  return rows;
}

std::string spoken_keys(std::string_view text) {
  struct Spoken {
    std::regex written;
    const char* said;
  };
  // Order matters, as each pattern works on the result of the one before. "<Esc>" loses its
  // brackets, then "Esc" becomes "Escape"; doubled brackets go first so that "<<" is not left half
  // removed.
  static const std::array<Spoken, 8> keys = {{
      {std::regex("<<+|>>+"), " "},
      {std::regex("<([A-Za-z0-9][A-Za-z0-9 +-]{0,11})>"), "$1"},
      {std::regex("\\b(?:Ctrl|CTRL)[-+ ]?([A-Za-z0-9])\\b"), "Control $1"},
      {std::regex("\\^([A-Z])\\b"), "Control $1"},
      {std::regex("\\b(?:PgDn|PgDown|PGDN)\\b"), "Page Down"},
      {std::regex("\\b(?:PgUp|PGUP)\\b"), "Page Up"},
      {std::regex("\\b(?:Esc|ESC)\\b"), "Escape"},
      {std::regex("\\bAlt[-+]([A-Za-z0-9])\\b"), "Alt $1"},
  }};
  std::string spoken(text);
  for (const Spoken& key : keys) spoken = std::regex_replace(spoken, key.written, key.said);
  // A mark taken away before a full stop leaves no blank in front of it.
  static const std::regex blank_before_stop(" +([.,;:!?])");
  // "Press <<Enter>>." has become "Press Enter ." by now; closing the gap gives "Press Enter."
  return collapsed(std::regex_replace(collapsed(spoken), blank_before_stop, "$1"));
}

}  // namespace tw
