#pragma once
// One word of LOOK OUT, TOBRIK on the graphics screen: the picture, the row of blanks, the guesses,
// the figure's steps, and the ending of a word won or lost.

#include <string>

#include "toolkit/session.h"

namespace tw::hangman {

enum class WordEnd {
  won,        // every place found; "Well done!" is on the message row
  lost,       // the fifth wrong guess; the answer has been spelled out
  abandoned,  // Esc at a guess
};

// Sets up the screen for `word` and plays it to its end. A word longer than 19 letters does not
// fit its row and raises 5 before anything of it is drawn.
WordEnd play_word(Session& session, const std::string& word);

}  // namespace tw::hangman
