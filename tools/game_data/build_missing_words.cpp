// The passages of the missing-words game, from their marked-up sources in
// data/games/missing_words/.
#include <algorithm>
#include <set>

#include "builders.h"
#include "missing_words_passage.h"
#include "notes_quotations.h"

namespace tw::build {

namespace {

// The passage files that the game's menu opens.
const char* const menu_passages[] = {"PAGE1.MWD", "DREAM.MWD", "DEATH.MWD", "END.MWD"};

}  // namespace

void build_missing_words(const BuildContext& context) {
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  const std::filesystem::path folder = context.source / "games" / "missing_words";
  std::vector<std::filesystem::path> sources;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().extension() == ".txt")
        sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());

  std::set<std::string> built;
  for (const auto& source : sources) {
    const Passage passage = read_passage_source(source, quotations);
    write_delivered(context.study_data(), passage.name, passage_bytes(passage));
    built.insert(passage.name);
  }
  for (const char* name : menu_passages)
    if (!built.count(name))
      throw BuildError((folder / (std::string(name) + ".txt")).string() +
                       ": missing; the missing-words menu opens " + name);
}

}  // namespace tw::build
