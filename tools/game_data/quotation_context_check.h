#pragma once
// The quotation quiz shows a quotation's context on its H key while the question waits for its
// answer, so a context must set the scene without giving the speaker away. Beside the speaker's
// own name, data/games/quotation_quiz/speaker_words.txt lists the words that point plainly at each
// speaker (the foreman, the blacksmith, for the one woman who speaks "she" and "her").

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tw::build {

struct SpeakerWord {
  std::vector<std::string> words;  // lower case: "big", "man"
  std::string where;               // "source:line"; empty for the speaker's own name
};

// speaker -> the words that point at them, their own name first.
using SpeakerWords = std::map<std::string, std::vector<SpeakerWord>>;

// Reads "speaker: word, word, ..." lines; every speaker of `speakers` gets their own name, and a
// line for a speaker not in `speakers`, a second line for one speaker or an empty word throws
// BuildError naming the file and line.
SpeakerWords read_speaker_words(const std::filesystem::path& source,
                                const std::set<std::string>& speakers,
                                const std::string& bank_name);

// Throws BuildError "`where`: ..." when `context` holds a word of `speaker`'s, whole and
// regardless of case ("Dorran's" holds "Dorran").
void check_context_hides_speaker(const std::string& context, const std::string& speaker,
                                 const SpeakerWords& words, const std::string& where);

}  // namespace tw::build
