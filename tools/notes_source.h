#pragma once
// The readable sources of the notes and essay-topic files (data/notes/<delivered name>.txt).
//
// Notes source (every notes file but the topics):
//   # a comment line (ignored)
//   @page                 starts a page
//   @gap                  an empty row between items (delivered as an item of one blank)
//   * A heading           a highlighted item, one source line, delivered as "*A heading"
//   - A point             starts a new item (a list point), delivered as "- A point"
//   1. A step             starts a new item too (a numbered point), delivered as it stands
//                         A list item is delivered as one item a screen row (a topic line a
//                         printed row), the rows after the first indented under its first word.
//   Any other text        a paragraph: an unindented line always starts an item of its own; a
//                         line indented by a blank or a tab continues the item above it. A plain
//                         line right after a list item draws a warning (it may have been meant
//                         to continue the item).
//   A blank line          ends the item above it
//   {quote:id}            inside any text: the quotation of that id from data/quotations.txt,
//                         with its speaker (none for the book's narration), chapter and page
//   {words:id}            inside any text: the words of that quotation alone
//   @timeline             the days of the story's timeline, a list item each (data/story/
//                         timeline.txt), where the builder has read the timeline; "@timeline 2"
//                         the second day alone
//
// Topic source (TOPIC1.NTS ... TOPIC3.NTS), the same, with no pages and two more markers:
//   ! An italic paragraph delivered as "!An italic paragraph ..."
//   @space                an empty line of the printout

#include <filesystem>
#include <string>
#include <vector>

#include "notes_quotations.h"
#include "story_timeline.h"

namespace tw::build {

// One unit of a source as written: a marker line (@page, @gap, @space, @timeline) or a finished
// item in UTF-8, its quotations not yet written out ("*A heading", "- A point", a paragraph).
struct SourceBlock {
  bool is_marker = false;
  std::string text;
  int line = 0;            // where the item starts in the source
  bool list_item = false;  // "- A point" or "1. A step"
};

struct SourceItem {
  std::string text;  // code page 437, as delivered
  int source_line = 0;
};

struct NotesPage {
  std::vector<SourceItem> items;
  int source_line = 0;
};

struct NotesFile {
  std::string name;  // the delivered file name, e.g. "CH1.PLT"
  std::filesystem::path source;
  std::vector<NotesPage> pages;
  std::vector<SourceBlock> written;  // the source as written, for the checks that read its words
};

struct TopicFile {
  std::string name;
  std::filesystem::path source;
  std::vector<SourceItem> lines;
  std::vector<SourceBlock> written;
};

// Whether a delivered name is an essay topic (printed from a list of lines) rather than notes.
bool is_topic_file(const std::string& name);

// In a notes source, the number of study games of the list of the games, written out:
// "{study games}" is built as "six study games" (study_games_phrase) while the list holds six
// games and the printed quiz.
inline constexpr std::string_view study_games_marker = "{study games}";
std::string study_games_phrase();

// `timeline`, when given, is what a @timeline marker lists; without it the marker is unknown.
NotesFile read_notes_source(const std::filesystem::path& source, const Quotations& quotations,
                            const StoryTimeline* timeline = nullptr);
TopicFile read_topic_source(const std::filesystem::path& source, const Quotations& quotations);

// The sources of the notes and topics in `notes_dir` (data/notes/), every ".txt" file, sorted.
std::vector<std::filesystem::path> notes_sources(const std::filesystem::path& notes_dir);

// The delivered name of a source: its file name without ".txt".
std::string delivered_name(const std::filesystem::path& source);

}  // namespace tw::build
