#pragma once
// The words of a text as the data checks compare them: runs of letters and digits, so that an
// apostrophe or a hyphen ends a word ("Dorran's" is "Dorran" and "s").

#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

struct TextWord {
  std::string text;    // as written
  std::size_t at = 0;  // where it starts in the text
};

std::vector<TextWord> words_of(std::string_view text);

// `text` with A-Z as a-z.
std::string lower_case(std::string_view text);

// The words of `text` in lower case, one string each: how a phrase ("big man") is compared.
std::vector<std::string> lower_case_words(std::string_view text);

// The form of a lower-case word that its inflections share, so that "hens" and "hen", "crashing",
// "crashed" and "crash", "voices" and "voice", "copied" and "copy" compare equal: the endings
// -ies, -ied, -ing, -ed, -es, -s and a final -e are taken off where a stem of three letters or
// more is left, then a doubled last consonant is halved ("sitting", "sit"). Irregular forms
// ("sat", "came") stay apart.
std::string word_stem(std::string_view word);

// Whether `phrase` (lower-case words) stands whole in `words` (lower-case words), word by word.
bool holds_phrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase);

}  // namespace tw::build
