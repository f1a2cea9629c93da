#pragma once
// The readable source of HANGMAN.DTA (data/games/hangman/HANGMAN.DTA.txt) and its checks.
//
//   # a comment line
//   = WORD                a word of the game: upper-case A-Z, 1-19 letters
//   Any other lines       its definition, up to the next word, joined with single blanks
//
// The checks: at least `min_hangman_words` words, each once; each definition non-empty, of
// printable ASCII without a double quote (which would end the text early when it is read) and not
// starting with "*" (which the definition screen would take as a highlight), and wrapped at 52
// columns in at most six lines, as the definition screen shows it.

#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

inline constexpr int min_hangman_words = 40;

struct HangmanWord {
  std::string word;
  std::string definition;
  std::string where;  // "file:line" of its "=" line
};

// Throws BuildError "file:line: reason" for a source that breaks a rule.
std::vector<HangmanWord> read_hangman_words(std::string_view source,
                                            const std::string& source_name);

// HANGMAN.DTA: the count as a real item, then each word and its definition, one pair a line.
std::string hangman_data_file(const std::vector<HangmanWord>& words);

}  // namespace tw::build
