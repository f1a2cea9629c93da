// The passages of the missing-words game, from their marked-up sources in
// data/games/missing_words/, each checked to ask for recall (missing_words_checks.h) against the
// words alike of that folder's words_alike.txt, and checked that neither the screen nor the notes
// fill a gap (gap_giveaways.h).
#include <algorithm>
#include <set>

#include "builders.h"
#include "games/missing_words/passage_list.h"
#include "gap_giveaways.h"
#include "missing_words_checks.h"
#include "missing_words_passage.h"
#include "notes_quotations.h"
#include "notes_source.h"
#include "story_timeline.h"
#include "text_words.h"

namespace tw::build {

namespace {

// The one source of the folder that is no passage.
const char* const words_alike_source = "words_alike.txt";

// The names the passages may ask for: the single-word speakers of the bank, and every word that
// the passages' text or the bank's quotations write with a capital inside a sentence. The gaps'
// own words do not count: whether a gap is a name is what the check asks of them.
std::set<std::string> names_of(const std::vector<Passage>& passages, const Quotations& quotations) {
  std::vector<std::string> texts;
  std::set<std::string> speakers;
  for (const Quotation& q : quotations.all()) {
    texts.push_back(q.text);
    const std::vector<std::string> name = lower_case_words(q.speaker);
    if (name.size() == 1) speakers.insert(name[0]);
  }
  for (const Passage& passage : passages)
    for (const PassagePage& page : passage.pages)
      for (const std::string& item : page.items) texts.push_back(item);
  std::set<std::string> names = names_written_in(texts);
  names.insert(speakers.begin(), speakers.end());
  names.erase(narrator_speaker);
  return names;
}

// The sentences of every delivered notes page: what a student may have read instead of the book.
std::vector<NotesSentence> read_notes_sentences(const BuildContext& context,
                                                const Quotations& quotations) {
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  std::vector<NotesFile> notes;
  std::vector<TopicFile> topics;
  for (const auto& source : notes_sources(context.source / "notes")) {
    if (is_topic_file(delivered_name(source)))
      topics.push_back(read_topic_source(source, quotations));
    else
      notes.push_back(read_notes_source(source, quotations, &timeline));
  }
  return notes_sentences(notes, topics);
}

// The title that the game shows on the pages of passage file `name`; empty for a file that the
// menu does not open.
std::string title_of(const std::string& name) {
  for (const missing_words::PassageChoice& choice : missing_words::passage_choices)
    if (name == choice.file) return choice.label;
  return {};
}

}  // namespace

void build_missing_words(const BuildContext& context) {
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  const std::filesystem::path folder = context.source / "games" / "missing_words";
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
          entry.path().filename() != words_alike_source)
        sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());

  std::vector<Passage> passages;
  for (const auto& source : sources) passages.push_back(read_passage_source(source, quotations));
  const std::vector<AlikeWords> alike = read_words_alike(folder / words_alike_source);
  const std::set<std::string> names = names_of(passages, quotations);

  const std::vector<NotesSentence> notes = read_notes_sentences(context, quotations);

  // Every gap that the screen or the notes fill is reported at once, a line each: a writer mends
  // the passages and the notes together.
  std::string filled;
  for (const Passage& passage : passages) {
    std::vector<std::string> findings = gaps_the_screen_fills(passage, title_of(passage.name));
    for (std::string& finding : gaps_the_notes_fill(passage, notes))
      findings.push_back(std::move(finding));
    for (const std::string& finding : findings) filled += (filled.empty() ? "" : "\n") + finding;
  }
  if (!filled.empty()) throw BuildError(filled);
  for (const Passage& passage : passages) check_gaps_ask_for_recall(passage, names, alike);

  std::set<std::string> built;
  for (const Passage& passage : passages) {
    write_delivered(context.study_data(), passage.name, passage_bytes(passage));
    built.insert(passage.name);
  }
  for (const missing_words::PassageChoice& choice : missing_words::passage_choices)
    if (!built.count(choice.file))
      throw BuildError((folder / (std::string(choice.file) + ".txt")).string() +
                       ": missing; the missing-words menu opens " + choice.file);
}

}  // namespace tw::build
