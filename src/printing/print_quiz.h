#pragma once
// The printed short-answer quiz, item 7 of the games menu.

#include "toolkit/session.h"

namespace tw {

void print_quiz(Session& session);

}  // namespace tw
