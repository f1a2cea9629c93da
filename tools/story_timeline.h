#pragma once
// The story's order in one source (data/story/timeline.txt): its scenes in the order they happen,
// each with its chapter, pages, day, time of day, place and the people there. The files that tell
// the story are held to it, so that the notes, the quotation bank and the games tell it the same
// way.
//
// Source format (blank lines and lines starting with # are ignored):
//   day 1 Thursday
//   the-bum-steer | 1 | 3 | late afternoon | at the river camp | the bum steer | Tobrik, Dorran
// A scene line: id, chapter, pages ("3" or "4-5"), time of day, place, what happens and who is
// there (the speakers of the quotation bank present in the scene, or "nobody"). The scenes follow
// one another page after page through the whole book; within a day the time of day never goes
// back.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "notes_quotations.h"

namespace tw::build {

struct StoryScene {
  std::string id;
  int chapter = 0;
  int first_page = 0;
  int last_page = 0;
  int day = 0;
  std::string weekday;
  std::string time_of_day;
  std::string place;
  std::string what_happens;
  std::vector<std::string> present;  // who is there, as the quotation bank names them
  int source_line = 0;

  bool has_present(const std::string& name) const;

  // "the-bum-steer (chapter 1, p. 3)" or "... pp. 4-5)", for messages.
  std::string described() const;
};

class StoryTimeline {
 public:
  // Reads and checks the source; throws BuildError naming the file, the line and the scene.
  static StoryTimeline load(const std::filesystem::path& source);

  const std::vector<StoryScene>& scenes() const { return scenes_; }
  // The scene of that id, or nullptr.
  const StoryScene* find(const std::string& id) const;
  // The scene's place in story order, from 0; the scene must be one of scenes().
  std::size_t position(const StoryScene& scene) const;

  // The four days as the OVERALL notes list them, one text a day: "Day 1, Thursday (chapter 1):
  // late afternoon at the river camp, the bum steer; dusk, the fire lit; ..."
  std::vector<std::string> day_summaries() const;

 private:
  std::vector<StoryScene> scenes_;
};

// The scene that `scene_id` names, checked against what the caller knows of the moment: a known
// scene, of `chapter`, whose pages hold `page` (0: no page to check). Throws BuildError starting
// with `where`, naming the scene.
const StoryScene& scene_named(const StoryTimeline& timeline, const std::string& scene_id,
                              int chapter, int page, const std::string& where);

// Every quotation names its scene, of its chapter, its page lies in the scene's pages and its
// speaker is there; everyone a scene has there is a speaker of the bank.
void check_quotation_scenes(const StoryTimeline& timeline, const Quotations& quotations,
                            const std::filesystem::path& quotations_source,
                            const std::filesystem::path& timeline_file);

// A text that retells part of the story in order (a chapter's summary, a passage) quotes the book
// in story order: each quotation that `source` names with one of `markers` ("{quote:", "{say:")
// lies in the same scene as the one before it, on the same page or later, or in a later scene.
// Throws BuildError naming the file, the line, both quotations and their scenes.
void check_quotations_in_story_order(const StoryTimeline& timeline, const Quotations& quotations,
                                     const std::filesystem::path& source,
                                     const std::vector<std::string>& markers);

// The timeline's source under data/.
std::filesystem::path timeline_source(const std::filesystem::path& data_source);

}  // namespace tw::build
