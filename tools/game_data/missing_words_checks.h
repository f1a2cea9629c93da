#pragma once
// The checks that make a missing-words passage ask for recall, not recognition. A student who
// types letters at random, or the initials of the two heroes in turn, must not score; a student
// who remembers the scene must never be told wrong for the right word. For each passage:
// * names (words the passages' text and the quotation bank write with a capital inside a
//   sentence, the speakers of the bank, and gaps written with a capital inside a sentence: the
//   game shows a word there in the case the data gives it) are at most a quarter of its gaps, and
//   a name is not written in small letters;
// * no first letter starts more than a third of its gaps;
// * no gap's word has a word alike (data/games/missing_words/words_alike.txt: the words the book
//   uses for one and the same person, place or thing, as "Velling" and "river"), in any of its
//   forms ("calls", "calling"; text_words.h word_stem), standing in the
//   same passage with another first letter: a student who recalls the scene may well name it by
//   that word, and would be told wrong.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "missing_words_passage.h"

namespace tw::build {

struct AlikeWords {
  std::vector<std::string> words;  // lower case
  std::string where;               // "source:line"
};

// Lines of two or more words, separated by commas; a line with one word, a word that is not a
// single word of letters, or a word twice on a line throws BuildError naming the file and line.
std::vector<AlikeWords> read_words_alike(const std::filesystem::path& source);

// The words (lower case) that `texts` write with a capital letter where no sentence starts: after
// a word or a comma, not first in the text nor after . ! ? : ; a quote, a bracket or a dash. "I"
// is no name.
std::set<std::string> names_written_in(const std::vector<std::string>& texts);

// Throws BuildError "NAME (source:line): ..." naming the gap that breaks a rule above.
void check_gaps_ask_for_recall(const Passage& passage, const std::set<std::string>& names,
                               const std::vector<AlikeWords>& alike);

}  // namespace tw::build
