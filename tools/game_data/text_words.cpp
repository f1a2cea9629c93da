/*
 * Cuts text into words and compares phrases by them; holds_phrase compares exactly, so both its
 * lists should come from lower_case_words.
 */
#include "text_words.h"

#include <algorithm>

namespace tw::build {

namespace {

// Plain ranges keep the result independent of the locale, and bytes outside ASCII, such as
// accented letters, end a word.
bool is_word_character(char ch) {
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

bool holds_phrase(const std::vector<std::string>& words, const std::vector<std::string>& phrase) {
  // std::search finds an empty phrase at the start of any list, so without this test it would
  // match every text.
  if (phrase.empty()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

}  // namespace tw::build
