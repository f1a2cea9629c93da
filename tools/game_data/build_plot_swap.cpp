// The three level files of PLOT SWAP, "BEGSWAP.DTA", "INTSWAP.DTA" and "ADVSWAP.DTA", from
// data/games/plot_swap/<NAME>.txt: one event a line, "chapter | scene | text", in story order: the
// scene is one of data/story/timeline.txt, and no event stands in a scene earlier than the event
// above it.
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
#include "story_timeline.h"
#include "toolkit/items.h"

namespace tw::build {

using plot_swap::plot_swap_box_lines;
using plot_swap::plot_swap_boxes;
using plot_swap::plot_swap_line_width;
namespace {

// The file name serves twice: it finds the level's source and names the delivered file.
struct Level {
  const char* file;
  int minimum_events;  // the board takes 12; each level offers more, so that puzzles differ
};

const Level levels[] = {{"BEGSWAP.DTA", 16}, {"INTSWAP.DTA", 20}, {"ADVSWAP.DTA", 24}};

// Returns the bytes of one level only after its whole source has passed. Faults of a single line
// are thrown as the line is read; the number of events and the order of scenes are judged after
// the last line.
std::string level_bytes(const std::filesystem::path& source, int minimum_events,
                        const StoryTimeline& timeline) {
  std::istringstream lines(read_source_text(source));
  std::vector<std::string> events;
  // Runs parallel to the delivered events, but keeps each text as the source writes it, with its
  // scene, chapter and place, for the check against the timeline.
  std::vector<TimelineEvent> told;
  std::set<std::string> seen;
  // Starting at the lowest chapter lets the first event belong to any of the six.
  int last_chapter = 1;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trim(line).empty() || line[0] == '#') continue;
    const std::string where = source.string() + ":" + std::to_string(number);
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos)
      throw BuildError(where + ": expected 'chapter | event' with its scene between them");
    // The scene between the chapter and the text; the story-order check below asks for it once
    // the line itself is sound.
    std::string scene;
    std::size_t text_start = bar + 1;
    // With "2 | barn | Text" the bars are at 2 and 9: the 6 characters between trim to "barn", and
    // the text starts at 10. With one bar the scene stays empty and the text starts right after
    // that bar. A third bar belongs to the text.
    if (const std::size_t second = line.find('|', bar + 1); second != std::string::npos) {
      scene = trim(line.substr(bar + 1, second - bar - 1));
      text_start = second + 1;
    }
    const std::string chapter_text = trim(line.substr(0, bar));
    if (chapter_text.size() != 1 || chapter_text[0] < '1' || chapter_text[0] > '6')
      throw BuildError(where + ": chapter '" + chapter_text + "' is not 1-6");
    const int chapter = chapter_text[0] - '0';
    // Equal chapters may follow each other and chapters may be skipped: 1, 1, 3 passes, while 3, 2
    // is refused.
    if (chapter < last_chapter)
      throw BuildError(where + ": chapter " + chapter_text + " after chapter " +
                       std::to_string(last_chapter) + "; events go in story order");
    last_chapter = chapter;
    const std::string text = to_delivered_text(trim(line.substr(text_start)), where);
    if (text.empty()) throw BuildError(where + ": empty event");
    // Measured on the converted text, since that is what the box has to show.
    const int lines_needed = wrapped_line_count(text, plot_swap_line_width);
    if (lines_needed > plot_swap_box_lines)
      throw BuildError(where + ": takes " + std::to_string(lines_needed) + " lines of " +
                       std::to_string(plot_swap_line_width) + " columns; a box holds " +
                       std::to_string(plot_swap_box_lines));
    // Compares the trimmed, converted texts exactly, so two events that differ only in capitals
    // both pass.
    if (!seen.insert(text).second)
      throw BuildError(where + ": the same event twice; equal texts could not be told apart");
    events.push_back(text);
    told.push_back({trim(line.substr(text_start)), scene, chapter, where});
  }
  // The board's own need is tested before the level's higher minimum, so that a source too short
  // for even one puzzle gets the plainer message.
  if (static_cast<int>(events.size()) < plot_swap_boxes)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events cannot fill the board of " + std::to_string(plot_swap_boxes));
  if (static_cast<int>(events.size()) < minimum_events)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events; this level needs at least " + std::to_string(minimum_events));
  // Needs the complete list, because a scene is judged against the events above it.
  check_events_in_story_order(timeline, told);

  // The number of events leads, as a float, and the texts follow in story order.
  std::string bytes = write_items({Item{static_cast<float>(events.size())}});
  for (const std::string& event : events) bytes += write_items({Item{event}});
  return bytes;
}

}  // namespace

// One timeline serves all levels. Each level is written as soon as it is built, so a fault in a
// later one leaves the earlier files already delivered.
void build_plot_swap(const BuildContext& context) {
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  for (const Level& level : levels) {
    const std::filesystem::path source = context.game_source("plot_swap", level.file);
    const std::string bytes = level_bytes(source, level.minimum_events, timeline);
    write_delivered(context.study_data(), level.file, bytes);
  }
}

}  // namespace tw::build
