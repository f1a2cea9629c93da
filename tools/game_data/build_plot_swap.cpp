// The three level files of PLOT SWAP, "BEGSWAP.DTA", "INTSWAP.DTA" and "ADVSWAP.DTA", from
// data/games/plot_swap/<NAME>.txt: one event a line, "chapter | text", in story order.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "builders.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/plot_swap/plot_swap_board.h"
#include "notes_text.h"
#include "picture_language.h"
#include "source_lines.h"
#include "toolkit/items.h"

namespace tw::build {

using plot_swap::plot_swap_box_lines;
using plot_swap::plot_swap_boxes;
using plot_swap::plot_swap_line_width;
namespace {

struct Level {
  const char* file;
  int minimum_events;  // the board takes 12; each level offers more, so that puzzles differ
};

const Level levels[] = {{"BEGSWAP.DTA", 16}, {"INTSWAP.DTA", 20}, {"ADVSWAP.DTA", 24}};


std::string level_bytes(const std::filesystem::path& source, int minimum_events) {
  std::istringstream lines(read_source_text(source));
  std::vector<std::string> events;
  std::set<std::string> seen;
  int last_chapter = 1;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trim(line).empty() || line[0] == '#') continue;
    const std::string where = source.string() + ":" + std::to_string(number);
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) throw BuildError(where + ": expected 'chapter | event'");
    const std::string chapter_text = trim(line.substr(0, bar));
    if (chapter_text.size() != 1 || chapter_text[0] < '1' || chapter_text[0] > '6')
      throw BuildError(where + ": chapter '" + chapter_text + "' is not 1-6");
    const int chapter = chapter_text[0] - '0';
    if (chapter < last_chapter)
      throw BuildError(where + ": chapter " + chapter_text + " after chapter " +
                       std::to_string(last_chapter) + "; events go in story order");
    last_chapter = chapter;
    const std::string text = to_delivered_text(trim(line.substr(bar + 1)), where);
    if (text.empty()) throw BuildError(where + ": empty event");
    const int lines_needed = wrapped_line_count(text, plot_swap_line_width);
    if (lines_needed > plot_swap_box_lines)
      throw BuildError(where + ": takes " + std::to_string(lines_needed) + " lines of " +
                       std::to_string(plot_swap_line_width) + " columns; a box holds " +
                       std::to_string(plot_swap_box_lines));
    if (!seen.insert(text).second)
      throw BuildError(where + ": the same event twice; equal texts could not be told apart");
    events.push_back(text);
  }
  if (static_cast<int>(events.size()) < plot_swap_boxes)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events cannot fill the board of " + std::to_string(plot_swap_boxes));
  if (static_cast<int>(events.size()) < minimum_events)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events; this level needs at least " + std::to_string(minimum_events));

  std::string bytes = write_items({Item{static_cast<float>(events.size())}});
  for (const std::string& event : events) bytes += write_items({Item{event}});
  return bytes;
}

}  // namespace

void build_plot_swap(const BuildContext& context) {
  for (const Level& level : levels) {
    const std::filesystem::path source = context.game_source("plot_swap", level.file);
    const std::string bytes = level_bytes(source, level.minimum_events);
    write_delivered(context.study_data(), level.file, bytes);
  }
}

}  // namespace tw::build
