/*
 * Builds the sentences that stand for what a game shows: a lettered list of choices, and a
 * half-guessed word.
 */
#include "games/game_reading.h"

#include <vector>

#include "console/spoken_text.h"

namespace tw {

std::string spoken_lettered(std::span<const std::string> texts) {
  std::vector<std::string> parts;
  char letter = 'A';
  for (const std::string& text : texts) parts.push_back(std::string{letter++, '.', ' '} + text);
  return join_spoken(parts);
}

// Goes by place, so a repeated letter is read each time: TART with T and R guessed gives "T,
// blank, R, T".
std::string spoken_word_so_far(const std::string& word, const std::string& guessed) {
  std::string spoken;
  for (char letter : word) {
    if (!spoken.empty()) spoken += ", ";
    spoken += guessed.find(letter) != std::string::npos ? std::string(1, letter) : "blank";
  }
  return spoken;
}

}  // namespace tw
