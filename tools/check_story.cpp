// The story told the same everywhere: the quotation bank, the chapters' summaries and the
// missing-words passages held to the story's timeline, and the notes' page references to their
// chapters, before anything is built from them.
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "builders.h"
#include "notes_quotations.h"
#include "story_timeline.h"

namespace tw::build {
namespace {

// The .txt sources of `folder` whose names start with `prefix`, in name order.
std::vector<std::filesystem::path> sources_in(const std::filesystem::path& folder,
                                              const std::string& prefix) {
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
          entry.path().filename().string().rfind(prefix, 0) == 0)
        sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

// A page reference that names its chapter ("Chapter 5, p. 94", "chapter 3, pp. 46-49") points
// into that chapter's pages.
void check_chapter_references(const std::filesystem::path& source) {
  static const std::regex reference(R"([Cc]hapter (\d+), pp?\. (\d+)(-(\d+))?)");
  std::ifstream in(source, std::ios::binary);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.rfind('#', 0) == 0) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), reference), end; it != end; ++it) {
      const std::smatch& match = *it;
      const std::string where =
          source.string() + ":" + std::to_string(number) + ": '" + match.str() + "'";
      // Past four digits no number is a chapter or a page of the book.
      auto value = [&](std::size_t group) {
        return match[group].length() > 4 ? 0 : std::stoi(match[group]);
      };
      const int chapter = value(1);
      const int first = value(2);
      const int last = match[4].matched ? value(4) : first;
      if (chapter < 1 || chapter > 6) throw BuildError(where + ": the book has chapters 1 to 6");
      const ChapterPages pages = chapter_pages(chapter);
      if (first < pages.first || last > pages.last || last < first)
        throw BuildError(where + " points outside chapter " + std::to_string(chapter) + " (pages " +
                         std::to_string(pages.first) + "-" + std::to_string(pages.last) + ")");
    }
  }
}

}  // namespace

void check_story(const BuildContext& context) {
  const std::filesystem::path bank_source = context.source / "quotations.txt";
  const Quotations quotations = Quotations::load(bank_source);
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  check_quotation_scenes(timeline, quotations, bank_source);
  // A chapter's summary and a passage retell their part of the story in order, so they quote it
  // in order; the other notes quote from anywhere.
  for (const auto& source : sources_in(context.source / "notes", "CH"))
    check_quotations_in_story_order(timeline, quotations, source, {"{quote:", "{words:"});
  for (const auto& source : sources_in(context.source / "notes", ""))
    check_chapter_references(source);
  for (const auto& source : sources_in(context.source / "games" / "missing_words", ""))
    check_quotations_in_story_order(timeline, quotations, source, {"{say:", "{book:"});
}

}  // namespace tw::build
