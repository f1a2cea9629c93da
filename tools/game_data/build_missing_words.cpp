// The passages of the missing-words game, from their marked-up sources in
// data/games/missing_words/, each checked to ask for recall (missing_words_checks.h) against the
// words alike of that folder's words_alike.txt.
#include <algorithm>
#include <set>

#include "builders.h"
#include "missing_words_checks.h"
#include "missing_words_passage.h"
#include "notes_quotations.h"
#include "text_words.h"

namespace tw::build {

namespace {

// The passage files that the game's menu opens.
const char* const menu_passages[] = {"PAGE1.MWD", "DREAM.MWD", "DEATH.MWD", "END.MWD"};
// The one source of the folder that is no passage.
const char* const words_alike_source = "words_alike.txt";

// The names the passages may ask for: the single-word speakers of the bank, and every word that
// the passages' text or the bank's quotations write with a capital inside a sentence. The gaps'
// own words do not count: a missing word has a capital wherever it stands, or no key names it.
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
  names.erase("narrator");
  return names;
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

  std::set<std::string> built;
  for (const Passage& passage : passages) {
    check_gaps_ask_for_recall(passage, names, alike);
    write_delivered(context.study_data(), passage.name, passage_bytes(passage));
    built.insert(passage.name);
  }
  for (const char* name : menu_passages)
    if (!built.count(name))
      throw BuildError((folder / (std::string(name) + ".txt")).string() +
                       ": missing; the missing-words menu opens " + name);
}

}  // namespace tw::build
