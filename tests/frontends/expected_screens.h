#pragma once
// What the end-to-end tests of the frontends look for once the program has started: the first
// screen it settles on after a key or two. Kept here alone so that a change of screens is one edit.

#include <string>

namespace tw::testing {

inline bool shows_first_screen(const std::string& text) {
  return text.find("MAIN MENU") != std::string::npos ||
         text.find("QUIZZES AND GAMES") != std::string::npos ||
         text.find("Tarnwick console test") != std::string::npos;
}

}  // namespace tw::testing
