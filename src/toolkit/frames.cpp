// Framed windows, screen fills, centring and box clearing.
#include "toolkit/frames.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/errors.h"

namespace tw {

namespace {

constexpr char top_left = '\xDA';
constexpr char top_right = '\xBF';
constexpr char bottom_left = '\xC0';
constexpr char bottom_right = '\xD9';
constexpr char vertical = '\xB3';
constexpr char horizontal = '\xC4';
constexpr char title_open = '\xB4';
constexpr char title_close = '\xC3';
constexpr char solid_block = '\xDB';

std::string repeated(int count, char ch) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ch);
}

// The rows of a single-line frame over columns left-right, rows top-bottom, interior blank.
std::vector<std::string> frame_lines(int top, int left, int bottom, int right) {
  const int inner = right - left - 1;
  std::vector<std::string> lines;
  for (int row = top; row <= bottom; ++row) {
    if (row == top)
      lines.push_back(top_left + repeated(inner, horizontal) + top_right);
    else if (row == bottom)
      lines.push_back(bottom_left + repeated(inner, horizontal) + bottom_right);
    else
      lines.push_back(vertical + repeated(inner, ' ') + vertical);
  }
  return lines;
}

void write_lines(Console& console, int top, int left, const std::vector<std::string>& lines) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    console.locate(top + static_cast<int>(k), left);
    console.put_text(lines[k]);
  }
}

// The cells a shadow covers: the strip of two columns right of the window (rows top+1..bottom+1)
// and the row below it (columns left+2..right+2). Cells off the screen are left out.
template <typename Visit>
void for_each_shadow_cell(int top, int left, int bottom, int right, Visit visit) {
  auto on_screen = [](int row, int column) {
    return row >= 1 && row <= text_rows && column >= 1 && column <= text_columns;
  };
  for (int row = top + 1; row <= bottom; ++row)
    for (int column : {right + 1, right + 2})
      if (on_screen(row, column)) visit(row, column);
  for (int column = left + 2; column <= right + 2; ++column)
    if (on_screen(bottom + 1, column)) visit(bottom + 1, column);
}

std::uint8_t& page0_attribute(Console& console, int row, int column) {
  return console.video_memory()[text_cell_offset(0, row, column) + 1];
}

// A bright colour becomes its dark partner on black; blinking stays.
std::uint8_t darkened_attribute(int foreground_code) {
  if (foreground_code <= 7) return static_cast<std::uint8_t>(foreground_code);
  if (foreground_code <= 15) return static_cast<std::uint8_t>(foreground_code % 8);
  return static_cast<std::uint8_t>(foreground_code % 8 + 128);
}

void draw_shadow(Session& session, int top, int left, int bottom, int right, int kind) {
  Console& console = session.console;
  if (kind >= 0 && kind <= 15) {
    console.set_colour(kind, 0);
    for (int row = top + 1; row <= bottom + 1; ++row) {
      console.locate(row, right + 1);
      console.put_text(repeated(2, solid_block));
    }
    console.locate(bottom + 1, left + 2);
    console.put_text(repeated(right - left, solid_block));
  } else if (kind == shadow_grey) {
    for_each_shadow_cell(top, left, bottom, right, [&](int row, int column) {
      page0_attribute(console, row, column) = text_attribute(7, 0);
    });
  } else if (kind == shadow_darkened) {
    for_each_shadow_cell(top, left, bottom, right, [&](int row, int column) {
      page0_attribute(console, row, column) = darkened_attribute(cell_colour(session, row, column));
    });
  }
}

// Grows a frame from the middle of the window out to one column and row inside its border.
void expand_frame(Console& console, int top, int left, int bottom, int right) {
  int frame_left = left + (right - left) / 2;
  int frame_right = frame_left;
  int frame_top = top + (bottom - top) / 2;
  int frame_bottom = frame_top;
  while (frame_left > left + 1 || frame_top > top + 1) {
    if (frame_left > left) frame_left -= 3;
    if (frame_right < right) frame_right += 3;
    if (frame_top > top) --frame_top;
    if (frame_bottom < bottom) ++frame_bottom;
    if (frame_left < left) {
      frame_left = left;
      frame_right = right;
    }
    if (frame_top < top) {
      frame_top = top;
      frame_bottom = bottom;
    }
    // On a window of odd width the right side can be one step behind the left one; it must not
    // grow past the window.
    frame_right = std::min(frame_right, right);
    frame_bottom = std::min(frame_bottom, bottom);
    write_lines(console, frame_top, frame_left,
                frame_lines(frame_top, frame_left, frame_bottom, frame_right));
    console.animation_pause();
  }
}

}  // namespace

void draw_window(Session& session, const WindowDescription& window) {
  const auto [top, left, bottom, right] = window.box;
  const int foreground = window.foreground;
  const int background = window.background;
  Console& console = session.console;
  const std::vector<std::string> lines = frame_lines(top, left, bottom, right);
  console.set_colour(foreground, background);
  if (window.expansion_code == expand_from_middle) expand_frame(console, top, left, bottom, right);
  write_lines(console, top, left, lines);
  draw_shadow(session, top, left, bottom, right, window.shadow_kind);
  console.set_colour(foreground, background);
  if (!window.title.empty()) {
    console.locate(top, left + 1);
    console.put_text(title_open + window.title + title_close);
  }
  console.set_reading_box(top, left, bottom, right);
}

void draw_box(Session& session, int top, int left, int bottom, int right) {
  Console& console = session.console;
  const auto inner = static_cast<std::size_t>(right - left - 1);
  console.locate(top, left, false);
  console.put_text("\xC9" + std::string(inner, '\xCD') + "\xBB", true);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    console.locate(row, left, false);
    console.put_text("\xBA" + std::string(inner, ' ') + "\xBA");
  }
  console.locate(bottom, left, false);
  console.put_text("\xC8" + std::string(inner, '\xCD') + "\xBC");
}

void centre_between(Session& session, std::string_view text, int row, int left, int right) {
  const int gap = right - left;
  const int length = static_cast<int>(text.size());
  if (length > gap) return;
  session.console.locate(row, left + 1 + (gap - length) / 2);
  session.console.put_text(text);
}

void clear_box(Session& session, int top, int bottom, int left, int right, int background) {
  Console& console = session.console;
  console.set_background(background);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    console.locate(row, left + 1, false);
    console.put_text(repeated(right - left - 1, ' '));
  }
}

namespace {

// One step of a fill: a run of the fill character at (row, column), cursor hidden.
void fill_run(Console& console, int row, int column, int count, char fill) {
  console.locate(row, column, false);
  console.put_text(repeated(count, fill));
}

// Block stage of the spiral: blocks of 5 columns starting at each of `starts`, each written on
// rows first_row..last_row before the next block.
void fill_blocks(Console& console, int first_row, int last_row, int first_start, int last_start,
                 int step, char fill) {
  for (int start = first_start; step > 0 ? start <= last_start : start >= last_start;
       start += step) {
    for (int row = first_row; row <= last_row; ++row) fill_run(console, row, start, 5, fill);
    console.animation_pause();
  }
}

// Strip stage of the spiral: 16 columns from `column`, one row per step.
void fill_strips(Console& console, int from_row, int to_row, int column, char fill) {
  const int step = from_row <= to_row ? 1 : -1;
  for (int row = from_row;; row += step) {
    fill_run(console, row, column, 16, fill);
    console.animation_pause();
    if (row == to_row) break;
  }
}

}  // namespace

void fill_screen(Session& session, int pattern, std::string_view fill) {
  Console& console = session.console;
  // A run of an empty text is not a character to repeat.
  if ((pattern == 0 || pattern == 10) && fill.empty())
    raise_error(error_code::illegal_function_call, "fill_screen: no character");
  const char ch = fill.empty() ? ' ' : fill.front();
  if (pattern == 0) {
    for (int k = 0; k <= 12; ++k) {
      fill_run(console, 13 - k, 1, text_columns, ch);
      fill_run(console, 13 + k, 1, text_columns, ch);
      console.animation_pause();
    }
  } else if (pattern == 10) {
    fill_strips(console, 1, 25, 1, ch);
    fill_blocks(console, 20, 25, 16, 76, 3, ch);
    fill_strips(console, 19, 1, 65, ch);
    fill_blocks(console, 1, 6, 65, 17, -3, ch);
    fill_strips(console, 7, 19, 17, ch);
    fill_blocks(console, 15, 19, 32, 62, 3, ch);
    fill_strips(console, 14, 6, 49, ch);
    fill_blocks(console, 7, 10, 48, 33, -3, ch);
    fill_strips(console, 11, 14, 33, ch);
  }
  console.locate(1, 1, false);
}

}  // namespace tw
