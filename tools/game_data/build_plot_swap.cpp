// The three level files of PLOT SWAP, "BEGSWAP.DTA", "INTSWAP.DTA" and "ADVSWAP.DTA", from
// data/games/plot_swap/<NAME>.txt: one event a line, "chapter | scene | page | text", where the
// page is "p. N" or the quotation the event stands on, "[id]". The events go in story order to the
// page: the scene is one of data/story/timeline.txt, of the event's chapter, the page lies in it,
// and no event stands in an earlier scene than the event above it, or on an earlier page of the
// same scene. The scene and page are the builder's alone: the level files hold the texts.
#include <set>
#include <string>
#include <vector>

#include "builders.h"
#include "console/errors.h"
#include "console/files.h"
#include "games/plot_swap/plot_swap_board.h"
#include "games/plot_swap/plot_swap_record.h"
#include "notes_text.h"
#include "picture_language.h"
#include "source_lines.h"
#include "story_reference.h"
#include "story_timeline.h"
#include "text_fit.h"
#include "toolkit/items.h"

namespace tw::build {

using plot_swap::plot_swap_boxes;
namespace {

struct Level {
  std::string_view file;
  int minimum_events;  // the board takes 12; each level offers more, so that puzzles differ
};

using plot_swap::level_files;
const Level levels[] = {{level_files[0], 16}, {level_files[1], 20}, {level_files[2], 24}};

// An event where the story tells it.
struct PlacedEvent {
  std::string text;
  const StoryScene* scene;
  int page;
  std::string where;
};

// "p. N", or "[id]" of a quotation in `scene`: the page the event stands on.
int event_page(const std::string& field, const StoryScene& scene, const StoryTimeline& timeline,
               const Quotations& quotations, const std::string& where) {
  if (field.rfind("p. ", 0) == 0) {
    const std::string number = field.substr(3);
    if (number.empty() || number.size() > 4 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      throw BuildError(where + ": page '" + field + "' is not 'p. N'");
    const int page = std::stoi(number);
    if (page < scene.first_page || page > scene.last_page)
      throw BuildError(where + ": page " + number + " is outside scene " + scene.described());
    return page;
  }
  if (field.empty() || field.front() != '[')
    throw BuildError(where + ": '" + field +
                     "' is neither a page 'p. N' nor a quotation '[id]' the event stands on");
  const StoryReference reference = read_story_reference(field, timeline, quotations, where);
  if (reference.scene != &scene)
    throw BuildError(where + ": " + reference.described() + " stands in scene " +
                     reference.scene->described() + ", not in scene " + scene.described());
  return reference.page();
}

// Story order to the page: a later scene, or the same scene on the same page or later.
void check_events_in_page_order(const std::vector<PlacedEvent>& events,
                                const StoryTimeline& timeline) {
  for (std::size_t at = 1; at < events.size(); ++at) {
    const PlacedEvent& before = events[at - 1];
    const PlacedEvent& event = events[at];
    const std::size_t scene = timeline.position(*event.scene);
    const std::size_t before_scene = timeline.position(*before.scene);
    if (scene > before_scene || (scene == before_scene && event.page >= before.page)) continue;
    throw BuildError(event.where + ": '" + event.text + "' (p. " + std::to_string(event.page) +
                     ", scene " + event.scene->described() + ") is listed after '" + before.text +
                     "' (p. " + std::to_string(before.page) + ", scene " +
                     before.scene->described() + "), but the story tells it first");
  }
}

std::string level_bytes(const std::filesystem::path& source, int minimum_events,
                        const StoryTimeline& timeline, const Quotations& quotations) {
  std::vector<std::string> events;
  std::vector<PlacedEvent> told;
  std::set<std::string> seen;
  int last_chapter = 1;
  for (const auto& [fields, where, number] : read_bar_lines(
           read_source_text(source), source.string(), 4, 4, "chapter | scene | page | event")) {
    const std::string& chapter_text = fields[0];
    if (chapter_text.size() != 1 || chapter_text[0] < '1' || chapter_text[0] > '6')
      throw BuildError(where + ": chapter '" + chapter_text + "' is not 1-6");
    const int chapter = chapter_text[0] - '0';
    if (chapter < last_chapter)
      throw BuildError(where + ": chapter " + chapter_text + " after chapter " +
                       std::to_string(last_chapter) + "; events go in story order");
    last_chapter = chapter;
    const std::string& source_text = fields[3];
    const std::string text = to_delivered_text(source_text, where);
    if (text.empty()) throw BuildError(where + ": empty event");
    check_fits(text, plot_swap::plot_swap_event_area, where, "", "a box");
    if (!seen.insert(text).second)
      throw BuildError(where + ": the same event twice; equal texts could not be told apart");
    const StoryScene& scene = scene_named(timeline, fields[1], chapter, 0, where);
    const int page = event_page(fields[2], scene, timeline, quotations, where);
    events.push_back(text);
    told.push_back({source_text, &scene, page, where});
  }
  if (static_cast<int>(events.size()) < plot_swap_boxes)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events cannot fill the board of " + std::to_string(plot_swap_boxes));
  if (static_cast<int>(events.size()) < minimum_events)
    throw BuildError(source.string() + ": " + std::to_string(events.size()) +
                     " events; this level needs at least " + std::to_string(minimum_events));
  check_events_in_page_order(told, timeline);

  std::string bytes = write_items({Item{static_cast<float>(events.size())}});
  for (const std::string& event : events) bytes += write_items({Item{event}});
  return bytes;
}

}  // namespace

void build_plot_swap(const BuildContext& context) {
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  for (const Level& level : levels) {
    const std::filesystem::path source = context.game_source(plot_swap_record.name, level.file);
    const std::string bytes = level_bytes(source, level.minimum_events, timeline, quotations);
    write_delivered(context.study_data(), level.file, bytes);
  }
}

}  // namespace tw::build
