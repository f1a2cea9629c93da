// Builds the study notes and the essay topics from their sources in data/notes/, quoting the book
// from data/quotations.txt, and checks each file against what the viewer and the printing hold
// and against the story's timeline.
#include <algorithm>
#include <set>

#include "builders.h"
#include "notes_checks.h"
#include "notes_quotations.h"
#include "notes_source.h"
#include "notes_story_checks.h"
#include "story_timeline.h"
#include "toolkit/items.h"

namespace tw::build {
namespace {

// Every notes and topic file that a menu opens, named as the menus name them.
const char* const menu_files[] = {
    "Intro.NTS",    "Compet.NTS", "OVERALL.PLT", "CH1.PLT",      "CH2.PLT",      "CH3.PLT",
    "CH4.PLT",      "CH5.PLT",    "CH6.PLT",     "TOBRIK.CHR",   "DORRAN.CHR",   "VESK.CHR",
    "FERRIT.CHR",   "WIFE.CHR",   "GRELL.CHR",   "OTHERS.CHR",   "THEMES.NTS",   "SETTING.NTS",
    "LANGUAGE.NTS", "AUTHOR.NTS", "ESSAYS.NTS",  "EXTOPICS.NTS", "EXAMTIPS.NTS", "TOPIC1.NTS",
    "TOPIC2.NTS",   "TOPIC3.NTS",
};

// The bytes open with the number of pages; each page then gives its own number of items followed
// by their texts, so a reader knows how much to take before it meets the next count. Two pages of
// 3 and 1 items come out as 2, 3, three texts, 1, one text.
std::string notes_bytes(const NotesFile& file) {
  std::string out = write_items({Item{static_cast<std::int16_t>(file.pages.size())}});
  for (const NotesPage& page : file.pages) {
    out += write_items({Item{static_cast<std::int16_t>(page.items.size())}});
    for (const SourceItem& item : page.items) out += write_items({Item{item.text}});
  }
  return out;
}

// Topics have no pages, so a single count of lines comes first and the texts follow it.
std::string topic_bytes(const TopicFile& file) {
  std::string out = write_items({Item{static_cast<std::int16_t>(file.lines.size())}});
  for (const SourceItem& line : file.lines) out += write_items({Item{line.text}});
  return out;
}

}  // namespace

void build_notes(const BuildContext& context) {
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  const std::filesystem::path notes_dir = context.source / "notes";

  std::set<std::string> built;
  for (const auto& source : notes_sources(notes_dir)) {
    const std::string name = delivered_name(source);
    std::string bytes;
    if (is_topic_file(name)) {
      const TopicFile topic = read_topic_source(source, quotations);
      check_topic_file(topic);
      check_notes_against_story(source, topic.written, quotations, timeline);
      bytes = topic_bytes(topic);
    } else {
      const NotesFile notes = read_notes_source(source, quotations, &timeline);
      check_notes_file(notes);
      check_notes_against_story(source, notes.written, quotations, timeline);
      bytes = notes_bytes(notes);
    }
    write_delivered(context.study_data(), name, bytes);
    built.insert(name);
  }
  for (const char* name : menu_files)
    if (!built.count(name))
      throw BuildError((notes_dir / (std::string(name) + ".txt")).string() +
                       ": missing; a menu opens " + name);
}

}  // namespace tw::build
