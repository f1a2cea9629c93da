/*
 * Turns lists of strings and the visible screen into text for reading aloud. Both join functions
 * run through one loop that tidies each part, then picks a space or a full stop from how the line
 * so far ends and, for rows, how the next part begins. The screen's characters come straight from
 * video memory in text mode and from the console's read-back grid otherwise, one string per row.
 * Nothing is kept between calls.
 */
#include "console/spoken_text.h"

#include <algorithm>
#include <cctype>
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
      // A blank is written only after a character that is not one, so leading blanks vanish and at
      // most one is left at the end to remove.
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
  while (!text.empty() && (text.back() == '"' || text.back() == '\'' || text.back() == ')'))
    text.remove_suffix(1);
  // Text made of nothing but closing marks counts as a pause, so joined() puts no full stop after
  // it.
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
    if (std::any_of(word.begin(), word.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
      if (!words.empty()) words.push_back(' ');
      words.append(word);
    }
    at = end;
  }
  return words;
}

}  // namespace

namespace {

std::string joined(const std::vector<std::string>& parts, bool rows) {
  const auto small = [](char c) { return c >= 'a' && c <= 'z'; };
  std::string line;
  for (const std::string& raw : parts) {
    const std::string part = collapsed(raw);
    if (part.empty()) continue;
    if (!line.empty()) {
      // With rows, "the old" then "Castle" gives "the old Castle" because of the d, while "SCORE
      // 10" then "Lives 3" gives "SCORE 10. Lives 3". Only a to z count as small; accented letters
      // do not.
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

std::vector<std::string> visible_text_rows(const Console& console) {
  std::vector<std::string> rows;
  const auto readable = [](unsigned char ch) {
    // Such bytes become blanks instead of being dropped, so words on either side of a box line
    // stay apart.
    return ch < 32 || ch == 255 || is_drawing_character(ch) ? ' ' : static_cast<char>(ch);
  };
  if (console.mode() == ScreenMode::text80) {
    const VideoMemory& video = console.video_memory();
    for (int row = 1; row <= text_rows; ++row) {
      std::string text;
      for (int column = 1; column <= text_columns; ++column)
        text.push_back(readable(video[text_cell_offset(console.visual_page(), row, column)]));
      rows.push_back(std::move(text));
    }
    return rows;
  }
  const auto grid = console.graphics_text();
  for (int row = 0; row < graphics_text_rows; ++row) {
    std::string text;
    for (int column = 0; column < graphics_text_columns; ++column)
      text.push_back(
          readable(static_cast<unsigned char>(grid[row * graphics_text_columns + column])));
    // A row without words still goes in, as an empty string, so the index keeps matching the
    // screen row.
    rows.push_back(words_only(text));
  }
  return rows;
}

}  // namespace tw
