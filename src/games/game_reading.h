#pragma once
// What F9 reads of a game's question: the texts each game tells the console as it asks.

#include <span>
#include <string>

namespace tw {

// "A. first. B. second. ...": texts the student picks by letter, each read after its letter.
std::string spoken_lettered(std::span<const std::string> texts);

// A word being guessed, letter by letter: a letter once guessed, else "blank" ("T, blank, R").
std::string spoken_word_so_far(const std::string& word, const std::string& guessed);

}  // namespace tw
