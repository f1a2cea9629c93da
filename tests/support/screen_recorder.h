#pragma once
// A headless host that keeps what was on the screen each time the program asked for a scripted
// key, so a test can tell which screen each key of its script went to.

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "host/headless_host.h"
#include "host/screen_dump.h"

namespace tw::testing_shell {

struct Snapshot {
  ScreenMode mode;
  int visual_page;
  std::string text;  // dump_text of the visible screen (UTF-8)
  VideoMemory video;
  TimeUs at_us;

  // Row `row` (1-25) of the visible text page, code page 437 bytes.
  std::string row(int row) const {
    std::string out;
    for (int c = 1; c <= text_columns; ++c)
      out.push_back(static_cast<char>(video[text_cell_offset(visual_page, row, c)]));
    return out;
  }
  // `length` characters of the visible text page from (row, column).
  std::string text_at(int row, int column, std::size_t length) const {
    return this->row(row).substr(static_cast<std::size_t>(column - 1), length);
  }
  std::uint8_t attribute(int row, int column) const {
    return video[text_cell_offset(visual_page, row, column) + 1];
  }
};

class ScreenRecorder : public HeadlessHost {
 public:
  // snapshots[i] is the screen that scripted key i was typed on.
  std::vector<Snapshot> snapshots;

  void collect_input(Console& console) override {
    if (console.keyboard().empty() && !script_used_up())
      snapshots.push_back({console.mode(), console.visual_page(), dump_text(console),
                           std::as_const(console).video_memory(), now_us()});
    HeadlessHost::collect_input(console);
  }
};

// Row `row` (1-25) of a dump_text, UTF-8.
inline std::string dump_row(const std::string& dump, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = dump.find('\n', start) + 1;
  return dump.substr(start, dump.find('\n', start) - start);
}

// The keys that choose item `item` of a menu whose bar starts on item 1.
inline std::string menu_keys(int item) {
  std::string keys;
  for (int k = 1; k < item; ++k) keys += "{Down}";
  return keys + "{Enter}";
}

// The title a menu screen shows in its title bar on row 2, or "" when the screen is no menu.
inline std::string menu_title(const Snapshot& shot) {
  if (shot.mode != ScreenMode::text80) return "";
  const std::string row = shot.row(2);
  if (row.front() != '\xBA' || row.back() != '\xBA') return "";
  const std::size_t first = row.find_first_not_of(" \xBA");
  if (first == std::string::npos) return "";
  const std::size_t last = row.find_last_not_of(" \xBA");
  return row.substr(first, last - first + 1);
}

}  // namespace tw::testing_shell
