#pragma once
// The bank of short-answer questions of the printed quiz ("PRNTQUIZ.DTA") and the draw of one
// quiz from it.

#include <string>
#include <vector>

#include "toolkit/session.h"

namespace tw {

class Console;
class ItemReader;

inline constexpr const char* quiz_bank_file = "PRNTQUIZ.DTA";
inline constexpr int quiz_question_count = 20;  // questions on one printed quiz
inline constexpr int max_bank_questions = 110;  // what the question and order lists hold

struct QuizQuestion {
  std::string question;
  std::string answer;
};

// The count (a real item) and that many question and answer pairs. A count whose whole part is
// below 20 (no quiz of 20 different questions could be drawn) or above 110 (past the lists)
// raises 9 before any question is read.
std::vector<QuizQuestion> read_quiz_bank(ItemReader& reader);

// The bank from data directory + "PRNTQUIZ.DTA"; 53 when it is missing.
std::vector<QuizQuestion> read_quiz_bank(Session& session);

// Twenty different questions of `bank`: for each, a whole number k from 1 to n is drawn with the
// console's random generator until question k has not been drawn yet. The bank holds at least 20.
std::vector<QuizQuestion> draw_quiz(Console& console, const std::vector<QuizQuestion>& bank);

}  // namespace tw
