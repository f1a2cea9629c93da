#pragma once
// The quotation quiz shows a quotation's context on its H key while the question waits for its
// answer, so neither the context nor the quotation may point at any of the four names it offers:
// a word of the speaker's gives the answer away, a word of a wrong name's rules that name out.
// Beside each person's own name, data/games/quotation_quiz/speaker_words.txt lists the words that
// point plainly at them: roles, possessions and traits (the foreman, the man at the anvil, for the
// one woman who speaks "she" and "her").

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

// The first word of `person`'s that `text` holds, whole and regardless of case ("Dorran's" holds
// "Dorran"), or nullptr.
const SpeakerWord* word_held(const std::string& text, const std::string& person,
                             const SpeakerWords& words);

// What the found word is, for a message: "names Dorran" or "says 'foreman', a word for Ferrit
// (speaker_words.txt:4)".
std::string word_described(const SpeakerWord& word, const std::string& person);

// Throws BuildError "`where`: ..." when `context` or `quotation` holds a word of `speaker`'s.
void check_words_hide_speaker(const std::string& context, const std::string& quotation,
                              const std::string& speaker, const SpeakerWords& words,
                              const std::string& where);

}  // namespace tw::build
