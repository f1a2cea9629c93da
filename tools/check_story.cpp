// The story told the same everywhere: the quotation bank, the chapters' summaries and the
// missing-words passages held to the story's timeline before anything is built from them. (The
// notes builder holds the notes' page references and times of day to it.)
#include <algorithm>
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

}  // namespace

void check_story(const BuildContext& context) {
  const std::filesystem::path bank_source = context.source / "quotations.txt";
  const Quotations quotations = Quotations::load(bank_source);
  const std::filesystem::path timeline_file = timeline_source(context.source);
  const StoryTimeline timeline = StoryTimeline::load(timeline_file);
  check_quotation_scenes(timeline, quotations, bank_source, timeline_file);
  // A chapter's summary and a passage retell their part of the story in order, so they quote it
  // in order; the other notes quote from anywhere.
  for (const auto& source : sources_in(context.source / "notes", "CH"))
    check_quotations_in_story_order(timeline, quotations, source, {"{quote:", "{words:"});
  for (const auto& source : sources_in(context.source / "games" / "missing_words", ""))
    check_quotations_in_story_order(timeline, quotations, source, {"{say:", "{book:"});
}

}  // namespace tw::build
