/*
 * Loads the story's scenes into one vector in story order and holds quotations to that order.
 * While loading, a day heading sets the day and weekday that the scene lines below it take, and
 * each scene is checked against the one before it, so the finished list runs through the book
 * without gap or overlap. The later checks rely on this: a scene's index in the vector is its
 * place in the story, and scenes are handed out as pointers or references into the vector, not as
 * copies. Each broken rule throws BuildError at once, so only the first fault is reported.
 */
#include "story_timeline.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "builders.h"
#include "picture_language.h"
#include "source_lines.h"

namespace tw::build {
namespace {

// The times of day a scene can take, in the order a day goes through them.
constexpr std::array<const char*, 9> times_of_day{"morning",   "late morning",   "noon",
                                                  "afternoon", "late afternoon", "dusk",
                                                  "evening",   "night",          "late night"};

// The index in times_of_day serves as the rank, so comparing two ranks compares two times: "dusk"
// is 5 and "night" is 7. A time that is not listed gives -1, which load refuses before it compares
// anything.
int time_of_day_rank(const std::string& time) {
  const auto found = std::find(times_of_day.begin(), times_of_day.end(), time);
  return found == times_of_day.end() ? -1 : static_cast<int>(found - times_of_day.begin());
}

// The limit of four digits keeps std::stoi in the callers from overflowing, and digits alone keep
// it from throwing on a sign or a letter.
bool is_number(const std::string& text) {
  return !text.empty() && text.size() <= 4 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// "4-5" or "3" into the scene's first and last page.
void read_pages(const std::string& text, StoryScene& scene, const std::string& where) {
  // "4-5" splits into "4" and "5"; "3" has no dash and serves as both ends. Only the first dash
  // splits, so "3-4-5" leaves "4-5" as the last page and is refused, as is "4 - 5" for its blanks.
  const std::size_t dash = text.find('-');
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  if (!is_number(first) || !is_number(last))
    throw BuildError(where + ": pages '" + text + "' are not N or N-M");
  scene.first_page = std::stoi(first);
  scene.last_page = std::stoi(last);
  if (scene.last_page < scene.first_page)
    throw BuildError(where + ": pages '" + text + "' end before they begin");
}

// "Tobrik, Dorran" or "nobody" into the scene's people.
void read_present(const std::string& text, StoryScene& scene, const std::string& where) {
  // The list of people stays empty, which is how a scene with nobody there is stored.
  if (text == "nobody") return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // On the last name comma is npos, and the oversized count just runs to the end of the text. An
    // empty text or a doubled comma gives an empty name, which is refused below.
    const std::string name = trim(text.substr(start, comma - start));
    if (name.empty())
      throw BuildError(where + ": who is there is 'name, name, ...' or 'nobody', not '" + text +
                       "'");
    if (scene.has_present(name)) throw BuildError(where + ": '" + name + "' is there twice");
    scene.present.push_back(name);
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

std::string chapter_list(int first, int last) {
  if (first == last) return "chapter " + std::to_string(first);
  if (last == first + 1)
    return "chapters " + std::to_string(first) + " and " + std::to_string(last);
  return "chapters " + std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace

std::string StoryScene::described() const {
  std::string pages = first_page == last_page
                          ? "p. " + std::to_string(first_page)
                          : "pp. " + std::to_string(first_page) + "-" + std::to_string(last_page);
  return id + " (chapter " + std::to_string(chapter) + ", " + pages + ")";
}

bool StoryScene::has_present(const std::string& name) const {
  return std::find(present.begin(), present.end(), name) != present.end();
}

StoryTimeline StoryTimeline::load(const std::filesystem::path& source) {
  StoryTimeline timeline;
  // Kept only to name the line of the first use when an id comes twice.
  std::map<std::string, int> seen;  // id -> line
  int day = 0;
  std::string weekday;
  for (const SourceLine& line : read_source_file_lines(source, "the story's timeline")) {
    if (line.text.rfind("day ", 0) == 0) {
      const std::string rest = trim(line.text.substr(4));
      const std::size_t blank = rest.find(' ');
      const std::string number = rest.substr(0, blank);
      // The rest is trimmed, so a blank in it has something after it: "day 2" alone has no blank
      // and is refused, and a weekday is never empty.
      if (!is_number(number) || blank == std::string::npos)
        throw BuildError(line.where + ": expected 'day N Weekday'");
      // A day without scenes shows only when the next heading arrives; the last day, which has no
      // heading after it, is checked after the loop.
      if (day > 0 && (timeline.scenes_.empty() || timeline.scenes_.back().day != day))
        throw BuildError(line.where + ": day " + std::to_string(day) + " has no scenes");
      if (std::stoi(number) != day + 1)
        throw BuildError(line.where + ": day " + number + " after day " + std::to_string(day) +
                         "; the days go 1, 2, ... in turn");
      day = std::stoi(number);
      weekday = trim(rest.substr(blank + 1));
      continue;
    }
    const std::vector<std::string> fields = split_bars(line.text);
    StoryScene scene;
    // split_bars returns at least one field, so the id can be read, and named in messages, before
    // the number of fields is checked.
    scene.id = fields[0];
    scene.source_line = line.number;
    const std::string where = line.where + " [" + scene.id + "]";
    if (fields.size() != 7)
      throw BuildError(where +
                       ": expected 'id | chapter | pages | time of day | place | what happens | "
                       "who is there'");
    if (!is_source_id(scene.id))
      throw BuildError(where + ": a scene id is lower-case letters, digits and '-'");
    if (seen.count(scene.id))
      throw BuildError(where + ": scene id used twice (first on line " +
                       std::to_string(seen[scene.id]) + ")");
    seen[scene.id] = line.number;
    // Headings start at day 1, so 0 means that none has been read yet.
    if (day == 0) throw BuildError(where + ": a scene before the first 'day N Weekday'");
    scene.day = day;
    scene.weekday = weekday;
    // One character in this range is what lets the subtraction below turn it into a number: '3' -
    // '0' is 3. It also keeps chapter_pages to chapters 1 to 6.
    if (fields[1].size() != 1 || fields[1][0] < '1' || fields[1][0] > '6')
      throw BuildError(where + ": chapter '" + fields[1] + "' is not 1-6");
    scene.chapter = fields[1][0] - '0';
    read_pages(fields[2], scene, where);
    const ChapterPages chapter = chapter_pages(scene.chapter);
    if (scene.first_page < chapter.first || scene.last_page > chapter.last)
      throw BuildError(where + ": pages " + fields[2] + " are not all in chapter " + fields[1] +
                       " (pages " + std::to_string(chapter.first) + "-" +
                       std::to_string(chapter.last) + ")");
    scene.time_of_day = fields[3];
    if (time_of_day_rank(scene.time_of_day) < 0)
      throw BuildError(where + ": '" + scene.time_of_day + "' is no time of day");
    scene.place = fields[4];
    scene.what_happens = fields[5];
    if (scene.place.empty() || scene.what_happens.empty())
      throw BuildError(where + ": needs its place and what happens");
    read_present(fields[6], scene, where);

    // One page after another: a scene starts where the one before it ended, in the same chapter
    // or the next, and never earlier in its day.
    const int expected_first = timeline.scenes_.empty() ? 1 : timeline.scenes_.back().last_page + 1;
    // After a scene on pages 4-5 the next must start on page 6. Two scenes can therefore never
    // share a page, and no page between them is left out.
    if (scene.first_page != expected_first) {
      const std::string after =
          timeline.scenes_.empty() ? "the book" : "scene " + timeline.scenes_.back().described();
      throw BuildError(where + ": starts on page " + std::to_string(scene.first_page) + "; after " +
                       after + " the next scene starts on page " + std::to_string(expected_first));
    }
    if (!timeline.scenes_.empty()) {
      const StoryScene& before = timeline.scenes_.back();
      if (scene.chapter != before.chapter && scene.chapter != before.chapter + 1)
        throw BuildError(where + ": chapter " + fields[1] + " after scene " + before.described());
      // Equal ranks pass, so several scenes can follow one another at dusk. A new day starts
      // afresh: "morning" may come after the "night" of the day before.
      if (before.day == scene.day &&
          time_of_day_rank(scene.time_of_day) < time_of_day_rank(before.time_of_day))
        throw BuildError(where + ": " + scene.time_of_day + " comes after " + before.time_of_day +
                         " (scene " + before.id + ") on day " + std::to_string(day) +
                         "; within a day time never goes back");
    } else if (scene.chapter != 1) {
      throw BuildError(where + ": the first scene is in chapter 1");
    }
    timeline.scenes_.push_back(scene);
  }
  // This also catches a source with no scenes at all, which is why back() can be called below.
  if (timeline.scenes_.empty() || timeline.scenes_.back().day != day)
    throw BuildError(source.string() + ": day " + std::to_string(day) + " has no scenes");
  const StoryScene& last = timeline.scenes_.back();
  const ChapterPages last_chapter = chapter_pages(6);
  // The first scene starts on page 1 and each later one follows on directly, so ending on the last
  // page of chapter 6 proves that the whole book is covered.
  if (last.chapter != 6 || last.last_page != last_chapter.last)
    throw BuildError(source.string() + ":" + std::to_string(last.source_line) + " [" + last.id +
                     "]: the last scene ends on page " + std::to_string(last.last_page) +
                     "; the book ends on page " + std::to_string(last_chapter.last));
  return timeline;
}

// The pointer leads into scenes_, so it must not outlive the timeline; position() accepts the
// scene it points to.
const StoryScene* StoryTimeline::find(const std::string& id) const {
  for (const StoryScene& scene : scenes_)
    if (scene.id == id) return &scene;
  return nullptr;
}

// Found from the address, not the id: a copy of a scene, or a scene of another timeline, would
// give a meaningless number.
std::size_t StoryTimeline::position(const StoryScene& scene) const {
  return static_cast<std::size_t>(&scene - scenes_.data());
}

std::vector<std::string> StoryTimeline::day_summaries() const {
  std::vector<std::string> days;
  // Each round takes one run of scenes of the same day, from first up to but not including end.
  // The chapters of the run's first and last scene give the whole range, since load never lets the
  // chapter go down.
  for (std::size_t first = 0; first < scenes_.size();) {
    std::size_t end = first;
    while (end < scenes_.size() && scenes_[end].day == scenes_[first].day) ++end;
    std::string text = "Day " + std::to_string(scenes_[first].day) + ", " + scenes_[first].weekday +
                       " (" + chapter_list(scenes_[first].chapter, scenes_[end - 1].chapter) +
                       "): ";
    // Scenes at one time of day and place go together; the time or the place is said again
    // only when it changes.
    const StoryScene* before = nullptr;
    for (std::size_t at = first; at < end; ++at) {
      const StoryScene& scene = scenes_[at];
      // before is null at the start of each day, so a day's first scene states both its time and
      // its place.
      const bool same_time = before && before->time_of_day == scene.time_of_day;
      const bool same_place = before && before->place == scene.place;
      if (same_time && same_place) {
        text += ", " + scene.what_happens;
      } else {
        if (before) text += "; ";
        std::string setting;
        if (!same_time) setting = scene.time_of_day;
        // If only the time changed, the setting is "dusk"; if only the place changed, it is "at
        // the river camp"; if both did, the two are joined with a blank.
        if (!same_place) setting += (setting.empty() ? "" : " ") + scene.place;
        text += setting + ", " + scene.what_happens;
      }
      before = &scene;
    }
    days.push_back(text + ".");
    first = end;
  }
  return days;
}

const StoryScene& scene_named(const StoryTimeline& timeline, const std::string& scene_id,
                              int chapter, int page, const std::string& where) {
  if (scene_id.empty()) throw BuildError(where + ": names no scene of the story's timeline");
  const StoryScene* scene = timeline.find(scene_id);
  if (!scene) throw BuildError(where + ": scene '" + scene_id + "' is not in the story's timeline");
  if (scene->chapter != chapter)
    throw BuildError(where + ": chapter " + std::to_string(chapter) + ", but scene " +
                     scene->described() + " is in chapter " + std::to_string(scene->chapter));
  // For a scene on pages 4-5, page 6 fails and page 0 skips the check.
  if (page != 0 && (page < scene->first_page || page > scene->last_page))
    throw BuildError(where + ": page " + std::to_string(page) + " is outside scene " +
                     scene->described());
  return *scene;
}

void check_quotation_scenes(const StoryTimeline& timeline, const Quotations& quotations,
                            const std::filesystem::path& quotations_source,
                            const std::filesystem::path& timeline_file) {
  // Filled while the quotations are checked, so the loop over the scenes must come second.
  std::set<std::string> speakers;
  for (const Quotation& q : quotations.all()) {
    const std::string where =
        quotations_source.string() + ":" + std::to_string(q.source_line) + " [" + q.id + "]";
    const StoryScene& scene = scene_named(timeline, q.scene, q.chapter, q.page, where);
    // The narrator need not be present in a scene, and is not collected as a speaker either, so a
    // scene that lists the narrator among its people fails below.
    if (q.speaker == narrator_speaker) continue;
    speakers.insert(q.speaker);
    if (!scene.has_present(q.speaker))
      throw BuildError(where + ": its speaker " + q.speaker + " is not there in scene " +
                       scene.described() + " (" + timeline_file.string() + ":" +
                       std::to_string(scene.source_line) + ")");
  }
  for (const StoryScene& scene : timeline.scenes())
    for (const std::string& name : scene.present)
      if (!speakers.count(name))
        throw BuildError(timeline_file.string() + ":" + std::to_string(scene.source_line) + " [" +
                         scene.id + "]: '" + name + "' is no speaker of " +
                         quotations_source.string());
}

void check_quotations_in_story_order(const StoryTimeline& timeline, const Quotations& quotations,
                                     const std::filesystem::path& source,
                                     const std::vector<std::string>& markers) {
  const std::string text = read_source_text(source);
  const Quotation* before = nullptr;
  const StoryScene* before_scene = nullptr;
  for (std::size_t at = 0;;) {
    // Finds the earliest of the markers from here on. npos is the largest value, so a marker that
    // is not found never replaces one that is.
    std::size_t start = std::string::npos, marker_size = 0;
    for (const std::string& marker : markers) {
      const std::size_t found = text.find(marker, at);
      if (found < start) start = found, marker_size = marker.size();
    }
    if (start == std::string::npos) return;
    at = start + marker_size;
    // At start 0 the subtraction would wrap round and search back from the end of the text. On the
    // first line rfind gives npos, and adding 1 turns that into 0.
    const std::size_t line_start = start == 0 ? 0 : text.rfind('\n', start - 1) + 1;
    // The text is read whole, so comment lines are still in it and must be recognised here.
    const bool comment = text[text.find_first_not_of(" \t", line_start)] == '#';
    // The id runs up to the first '|' or '}' after the marker, whichever comes first.
    const std::size_t end = text.find_first_of("|}", at);
    if (comment || end == std::string::npos) continue;
    const Quotation* q = quotations.find(text.substr(at, end - at));
    if (!q) continue;  // the text's own builder names an unknown quotation
    const StoryScene* scene = timeline.find(q->scene);
    if (!scene) continue;  // the quotation bank's check names it
    // Comparing scene pointers works because both come from the same vector. The same page passes,
    // as the pages do not tell which of two quotations on it comes first.
    if (before && (timeline.position(*scene) < timeline.position(*before_scene) ||
                   (scene == before_scene && q->page < before->page))) {
      const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(start), '\n');
      throw BuildError(source.string() + ":" + std::to_string(line) + ": [" + q->id + "] (p. " +
                       std::to_string(q->page) + ", scene " + scene->described() +
                       ") is quoted after [" + before->id + "] (p. " +
                       std::to_string(before->page) + ", scene " + before_scene->described() +
                       "), but the story tells it first");
    }
    // Only quotations that were found and placed get here, so a skipped one leaves the comparison
    // with the last good one.
    before = q;
    before_scene = scene;
  }
}

std::filesystem::path timeline_source(const std::filesystem::path& data_source) {
  return data_source / "story" / "timeline.txt";
}

}  // namespace tw::build
