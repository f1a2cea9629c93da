/*
 * Splits text into runs of ASCII letters and digits and brings those words to forms that can be
 * compared. `words_of` does the splitting and keeps each word's spelling and offset;
 * `lower_case_words` builds on it and drops both. Its output is the form `holds_phrase` expects on
 * both sides, since that compares words exactly. `word_stem` also expects lower case.
 */
#include "text_words.h"

#include <algorithm>

namespace tw::build {

namespace {

bool is_word_character(char ch) {
  // Plain ranges keep the result free of the locale; a byte of a UTF-8 accented letter ends a
  // word.
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

}  // namespace

std::vector<TextWord> words_of(std::string_view text) {
  std::vector<TextWord> words;
  for (std::size_t at = 0; at < text.size();) {
    if (!is_word_character(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && is_word_character(text[end])) ++end;
    words.push_back({std::string(text.substr(at, end - at)), at});
    at = end;
  }
  return words;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

std::vector<std::string> lower_case_words(std::string_view text) {
  std::vector<std::string> out;
  for (const TextWord& word : words_of(text)) out.push_back(lower_case(word.text));
  return out;
}

std::string word_stem(std::string_view word) {
  std::string stem(word);
  auto ends_with = [&stem](std::string_view ending) {
    // The 3 is the shortest stem left: "bed" stays whole, since 3 < 2 + 3.
    return stem.size() >= ending.size() + 3 &&
           stem.compare(stem.size() - ending.size(), ending.size(), ending) == 0;
  };
  auto is_vowel = [](char ch) {
    return std::string_view("aeiouy").find(ch) != std::string_view::npos;
  };
  // The longer endings come first: "copies" must become "copy" here, before the plain -s could
  // make it "copie".
  if (ends_with("ies") || ends_with("ied")) {
    stem.replace(stem.size() - 3, 3, "y");
  } else if (ends_with("ing")) {
    stem.resize(stem.size() - 3);
  } else if (ends_with("ed")) {
    stem.resize(stem.size() - 2);
  } else if (ends_with("es") && (ends_with("ses") || ends_with("xes") || ends_with("zes") ||
                                 ends_with("ches") || ends_with("shes"))) {
    stem.resize(stem.size() - 2);
  } else if (ends_with("s") && !ends_with("ss")) {
    stem.resize(stem.size() - 1);
  }
  // Runs after the endings so both forms meet: "voices" loses its -s, then its e, giving "voic",
  // as "voice" does.
  if (ends_with("e")) stem.resize(stem.size() - 1);
  const std::size_t n = stem.size();
  if (n >= 4 && stem[n - 1] == stem[n - 2] && !is_vowel(stem[n - 1])) stem.resize(n - 1);
  return stem;
}

bool holds_phrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase) {
  // `std::search` finds an empty phrase at the start of any non-empty list, so it is refused
  // first.
  if (phrase.empty()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

}  // namespace tw::build
