#pragma once
// The words of a game of LOOK OUT, TOBRIK, read from HANGMAN.DTA at every start of play and put in
// a new order each time.

#include <string>
#include <vector>

#include "games/game_services.h"
#include "games/hangman/hangman_record.h"
#include "toolkit/session.h"

namespace tw::hangman {

// Shown at each start of play, while the words are read.
inline constexpr LoadingMessage hangman_loading{
    5, 15, 10, 65, "Just a moment while I read the book again", "to find a few good words...."};

struct WordEntry {
  std::string word;
  std::string definition;
};

// Reads data directory + "HANGMAN.DTA": the count N (a real item used as a whole number), then N
// word and definition pairs; word i of the file goes to position order(i) of a list 1..N shuffled
// with shuffle_order. Returns the words in playing order. A missing file raises 53, a short one
// 62; a count below 0 or above the 32767 entries a list can hold raises 9.
std::vector<WordEntry> read_word_list(Session& session);

}  // namespace tw::hangman
