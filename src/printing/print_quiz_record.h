#pragma once
// PRINT QUIZ, the printed short-answer quiz of the games menu: what it says of itself
// (toolkit/game_record.h). Its code is printing/print_quiz*.

#include "toolkit/game_record.h"

namespace tw {

extern const GameRecord print_quiz_record;

}  // namespace tw
