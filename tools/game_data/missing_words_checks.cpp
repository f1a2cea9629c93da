#include "missing_words_checks.h"

#include <map>
#include <sstream>

#include "builders.h"
#include "source_lines.h"
#include "text_words.h"

namespace tw::build {

namespace {

struct AskedGap {
  const PassageGap* gap;
  std::string key;  // the word in lower case without an "'s": what names and alike words compare
  char letter;      // the key the student must type, in capitals
  bool name = false;
};

std::string where_of(const Passage& passage, const PassageGap& gap) {
  return passage.name + " (" + passage.source.string() + ":" + std::to_string(gap.source_line) +
         ")";
}

// A tens digit of 1 gives 'th' whatever the last digit is: 11, 12 and 113 take 'th', while 21
// gives '21st' and 102 gives '102nd'.
std::string ordinal(std::size_t n) {
  const char* suffix = n % 100 / 10 == 1 ? "th"
                       : n % 10 == 1     ? "st"
                       : n % 10 == 2     ? "nd"
                       : n % 10 == 3     ? "rd"
                                         : "th";
  return std::to_string(n) + suffix;
}

// Steps back over blanks to the last character before the word. In 'the door. Tom' that is the
// full stop, so Tom starts a sentence; in 'and Tom' it is the 'd', so Tom counts as a name.
bool starts_sentence(std::string_view text, std::size_t at) {
  while (at > 0 && text[at - 1] == ' ') --at;
  if (at == 0) return true;
  const char before = text[at - 1];
  return std::string_view(".!?:;'\"(-*").find(before) != std::string_view::npos;
}

}  // namespace

std::vector<AlikeWords> read_words_alike(const std::filesystem::path& source) {
  std::vector<AlikeWords> result;
  for (const auto& [line, where, number] : read_source_file_lines(source, "the words alike")) {
    AlikeWords entry{{}, where};
    std::istringstream list(line);
    for (std::string word; std::getline(list, word, ',');) {
      const std::vector<std::string> words = lower_case_words(word);
      // The field must equal its single word, so whatever the splitting would drop or cut apart is
      // refused and not silently lost. The size test stands first because words[0] need not exist.
      const bool letters = words.size() == 1 && words[0] == lower_case(trim(word)) &&
                           words[0].find_first_of("0123456789") == std::string::npos;
      if (!letters) throw BuildError(where + ": '" + trim(word) + "' is not one word of letters");
      for (const std::string& seen : entry.words)
        if (seen == words[0]) throw BuildError(where + ": '" + seen + "' is listed twice");
      entry.words.push_back(words[0]);
    }
    if (entry.words.size() < 2)
      throw BuildError(where + ": one word alone; a line lists two or more words for one thing");
    result.push_back(std::move(entry));
  }
  return result;
}

std::set<std::string> names_written_in(const std::vector<std::string>& texts) {
  std::set<std::string> names;
  // One capital inside a sentence in any of the texts is enough. From then on the word counts as a
  // name everywhere, even where it only opens a sentence.
  for (const std::string& text : texts)
    for (const TextWord& word : words_of(text))
      if (word.text[0] >= 'A' && word.text[0] <= 'Z' && word.text != "I" &&
          !starts_sentence(text, word.at))
        names.insert(lower_case(word.text));
  return names;
}

void check_gaps_ask_for_recall(const Passage& passage, const std::set<std::string>& names,
                               const std::vector<AlikeWords>& alike) {
  std::vector<AskedGap> gaps;
  std::vector<std::string> passage_words;
  for (const PassagePage& page : passage.pages) {
    for (const PassageGap& gap : page.gaps) {
      const std::vector<TextWord> words = words_of(gap.word);
      const std::string key = words.empty() ? lower_case(gap.word) : lower_case(words[0].text);
      const char first = gap.word[0];
      gaps.push_back(
          {&gap, key, first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first});
    }
    for (const std::string& item : filled_items(page))
      for (const std::string& word : lower_case_words(item)) passage_words.push_back(word);
  }
  const std::size_t total = gaps.size();

  // The game shows a word inside a sentence as the data gives it: a name with its capital, any
  // other word in small letters. So a gap with a capital there is a name too (a month, a name
  // that only the gap writes), and a known name in small letters would be shown wrong.
  for (AskedGap& g : gaps) {
    const char first = g.gap->word[0];
    g.name = names.count(g.key) > 0 || (!g.gap->starts_sentence && first >= 'A' && first <= 'Z');
    if (g.name && first >= 'a' && first <= 'z')
      throw BuildError(where_of(passage, *g.gap) + ": '" + g.gap->word +
                       "' is a name, written with a capital elsewhere; give it its capital");
  }

  // At most a quarter names: the gap that goes past it is the one reported.
  std::size_t named = 0;
  for (const AskedGap& g : gaps) {
    if (!g.name) continue;
    if (++named * 4 > total)
      throw BuildError(where_of(passage, *g.gap) + ": '" + g.gap->word + "' is the " +
                       ordinal(named) + " name among the passage's " + std::to_string(total) +
                       " gaps; at most a quarter of them may be names");
  }

  // At most a third with one first letter.
  std::map<char, std::size_t> starting;
  for (const AskedGap& g : gaps) {
    const std::size_t count = ++starting[g.letter];
    if (count * 3 > total)
      throw BuildError(where_of(passage, *g.gap) + ": '" + g.gap->word + "' is the " +
                       ordinal(count) + " of the passage's " + std::to_string(total) +
                       " gaps to start with " + std::string(1, g.letter) +
                       "; at most a third of them may share a first letter");
  }

  // No word alike with another first letter in the same passage, in any of its forms ("calls"
  // and "calling").
  for (const AskedGap& g : gaps)
    for (const AlikeWords& line : alike) {
      bool listed = false;
      for (const std::string& word : line.words)
        listed = listed || word_stem(word) == word_stem(g.key);
      if (!listed) continue;
      for (const std::string& other : line.words) {
        if (other[0] == g.key[0]) continue;
        for (const std::string& word : passage_words)
          if (word_stem(word) == word_stem(other))
            throw BuildError(
                where_of(passage, *g.gap) + ": '" + g.gap->word + "', where '" + word +
                "' of the same passage fits as well (" + line.where + "); a student who types " +
                std::string(1, static_cast<char>(word[0] - 'a' + 'A')) + " would be told wrong");
      }
    }
}

}  // namespace tw::build
