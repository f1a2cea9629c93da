/*
 * Turns the word list source into checked entries, and those into the bytes of HANGMAN.DTA.
 * read_hangman_words remembers where each entry began, so a broken rule ends the read with a
 * BuildError naming that place. hangman_data_file checks nothing itself and relies on being given
 * a list that has passed the reader.
 */
#include "game_data/hangman_words.h"

#include <set>

#include "builders.h"
#include "console/errors.h"
#include "games/hangman/hangman_layout.h"
#include "headed_source.h"
#include "source_lines.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"

namespace tw::build {

namespace {

void check_word(const HangmanWord& entry) {
  const std::string& word = entry.word;
  if (word.empty() || word.size() > static_cast<std::size_t>(hangman::max_word_length))
    throw BuildError(entry.where + ": a word has 1 to " + std::to_string(hangman::max_word_length) +
                     " letters; '" + word + "' has " + std::to_string(word.size()));
  for (const char ch : word)
    if (ch < 'A' || ch > 'Z')
      throw BuildError(entry.where + ": the word '" + word +
                       "' may hold only the letters A-Z, which are all a player can guess");
}

void check_definition(const HangmanWord& entry) {
  const std::string& text = entry.definition;
  if (text.empty())
    throw BuildError(entry.where + ": the definition of " + entry.word + " is empty");
  // front() needs at least one character, so the test for an empty definition has to come first.
  if (text.front() == '*')
    throw BuildError(entry.where + ": a definition starting with '*' would be shown highlighted");
  if (!is_printable_item_text(text))
    throw BuildError(entry.where + ": the definition of " + entry.word +
                     " may hold printable ASCII only, and no double quote");
  try {
    // Run only for its exception: the wrapped lines are dropped, and a RuntimeError becomes a
    // BuildError that names the entry.
    wrap_text(text, hangman::definition_width, hangman::definition_max_lines);
  } catch (const RuntimeError&) {
    throw BuildError(entry.where + ": the definition of " + entry.word + " wraps to more than " +
                     std::to_string(hangman::definition_max_lines) + " lines of " +
                     std::to_string(hangman::definition_width) + " columns");
  }
}

}  // namespace

std::vector<HangmanWord> read_hangman_words(std::string_view source,
                                            const std::string& source_name) {
  std::vector<HangmanWord> words;
  for (const HeadedEntry& entry : read_headed_entries(source, source_name))
    words.push_back({entry.heading, entry.text, entry.where});
  std::set<std::string> seen;
  for (const HangmanWord& entry : words) {
    check_word(entry);
    // check_word has already refused all but A-Z, so two spellings of one word that differ only in
    // case cannot get past this comparison.
    if (!seen.insert(entry.word).second)
      throw BuildError(entry.where + ": the word " + entry.word + " comes twice");
    check_definition(entry);
  }
  if (words.size() < static_cast<std::size_t>(min_hangman_words))
    throw BuildError(source_name + ": the game needs at least " +
                     std::to_string(min_hangman_words) + " words, found " +
                     std::to_string(words.size()));
  return words;
}

std::string hangman_data_file(const std::vector<HangmanWord>& words) {
  std::string out = write_items({Item{static_cast<float>(words.size())}});
  // A word and its definition go out in one write_items call, which keeps the pair together on one
  // line.
  for (const HangmanWord& entry : words)
    out += write_items({Item{entry.word}, Item{entry.definition}});
  return out;
}

}  // namespace tw::build
