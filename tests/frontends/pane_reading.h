#pragma once
// Reading a tmux pane back for the terminal tests: the words of a graphics screen's dump and of the
// pane that shows it, and the pane's cells with their colours from `capture-pane -e`.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace tw::testing {

inline std::u32string decode_utf8(const std::string& text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> ch = next_utf8(text, at);
    if (!ch) {
      out.push_back(U'?');
      ++at;
    } else {
      out.push_back(*ch);
    }
  }
  return out;
}

inline std::vector<std::u32string> lines_of(const std::string& text) {
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(decode_utf8(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

inline void add_words(const std::u32string& line, std::vector<std::u32string>& words) {
  std::u32string word;
  for (const char32_t ch : line + U" ") {
    if (ch != U' ') {
      word.push_back(ch);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
}

// The words of a graphics screen's dump, row by row: the first 40 characters of each line.
inline std::vector<std::u32string> dump_words(const std::string& dump) {
  std::vector<std::u32string> words;
  for (const std::u32string& line : lines_of(dump)) add_words(line.substr(0, 40), words);
  return words;
}

inline bool is_block(char32_t ch) { return ch >= U'\u2580' && ch <= U'\u259F'; }

// The words on a pane of `columns` x `lines` showing a graphics screen: the page is centred at a
// whole scale, and its text is written there as plain words; blocks are pixels.
inline std::vector<std::u32string> pane_words(const std::string& capture, int columns, int lines) {
  const int scale = std::max(1, std::min(columns / 80, lines / 25));
  const int left = (columns - 80 * scale) / 2;
  std::vector<std::u32string> words;
  for (const std::u32string& line : lines_of(capture)) {
    std::u32string text;
    for (std::size_t x = static_cast<std::size_t>(left); x < line.size(); ++x)
      text.push_back(is_block(line[x]) ? U' ' : line[x]);
    add_words(text, words);
  }
  return words;
}

// Whether `wanted` appears in `shown` in the same order (other words may come between).
inline bool in_order(const std::vector<std::u32string>& wanted,
                     const std::vector<std::u32string>& shown) {
  std::size_t next = 0;
  for (const std::u32string& word : shown)
    if (next < wanted.size() && word == wanted[next]) ++next;
  return next == wanted.size();
}

inline std::string utf8_words(const std::vector<std::u32string>& words) {
  std::string out;
  for (const std::u32string& word : words) {
    for (const char32_t ch : word) out += utf8_of(ch);
    out.push_back(' ');
  }
  return out;
}

// A terminal cell as the pane holds it: a quadrant and its complement in the colours swapped are
// one picture, and a blank shows its background only.
struct PaneCell {
  char32_t ch = U' ';
  int foreground = -1, background = -1;
  unsigned attributes = 0;
  bool operator==(const PaneCell&) const = default;
};

// Quadrant characters by the quarters they set (upper left 1, upper right 2, lower left 4, lower
// right 8).
inline const std::u32string quadrants =
    U" \u2598\u259D\u2580\u2596\u258C\u259E\u259B"
    U"\u2597\u259A\u2590\u259C\u2584\u2599\u259F\u2588";

// The quarters each quadrant character sets (upper left 1, upper right 2, lower left 4, lower
// right 8).
inline int quadrant_mask(char32_t ch) {
  const std::size_t at = quadrants.find(ch);
  return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// The cells of `capture-pane -p -e`: its SGR sequences applied to the characters after them.
inline std::vector<std::vector<PaneCell>> pane_cells(const std::string& capture) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell pen;
  const std::u32string text = decode_utf8(capture);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') {
      rows.emplace_back();
      continue;
    }
    if (text[i] == 0x1B && i + 1 < text.size() && text[i + 1] == U'[') {
      std::vector<int> numbers{0};
      std::size_t k = i + 2;
      for (; k < text.size() && text[k] != U'm'; ++k) {
        if (text[k] == U';')
          numbers.push_back(0);
        else
          numbers.back() = numbers.back() * 10 + static_cast<int>(text[k] - U'0');
      }
      for (std::size_t n = 0; n < numbers.size(); ++n) {
        const int code = numbers[n];
        if (code == 0) {
          pen = PaneCell{};
        } else if ((code == 38 || code == 48) && n + 2 < numbers.size() && numbers[n + 1] == 5) {
          (code == 38 ? pen.foreground : pen.background) = numbers[n + 2];
          n += 2;
        } else if (code == 39) {
          pen.foreground = -1;
        } else if (code == 49) {
          pen.background = -1;
        } else if (code >= 30 && code <= 37) {
          pen.foreground = code - 30;
        } else if (code >= 40 && code <= 47) {
          pen.background = code - 40;
        } else if (code >= 90 && code <= 97) {
          pen.foreground = code - 90 + 8;
        } else if (code >= 100 && code <= 107) {
          pen.background = code - 100 + 8;
        } else if (code < 10) {
          pen.attributes |= 1u << code;
        } else if (code >= 21 && code <= 29) {
          pen.attributes &= ~(1u << (code - 20));
        }
      }
      i = k;
      continue;
    }
    PaneCell cell = pen;
    cell.ch = text[i];
    const int mask = quadrant_mask(cell.ch);
    if (mask > 0 && mask < 15 && (mask & 1) == 0) {
      cell.ch = quadrants[static_cast<std::size_t>(15 - mask)];
      std::swap(cell.foreground, cell.background);
    }
    if (cell.ch == U' ' && !(cell.attributes & (1u << 7))) cell.foreground = -1;
    rows.back().push_back(cell);
  }
  return rows;
}

}  // namespace tw::testing
