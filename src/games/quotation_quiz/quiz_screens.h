#pragma once
// The screens of the quotation quiz, called from its menu: the quiz with its score screen and
// clue section, and the revision of the quotations.

#include <vector>

#include "games/quotation_quiz/quotation_records.h"
#include "toolkit/session.h"

namespace tw::quotation_quiz {

// The counts of the quiz, reset whenever the quiz menu is shown; revision counts the quotations
// shown in `asked`.
struct QuizCounts {
  int asked = 0;    // quotations answered (a quotation counts once it is finally answered)
  int correct = 0;  // answered right at the first or second try
  int percentage() const { return asked == 0 ? 0 : 100 * correct / asked; }
};

// At least 20 answered and at least 80 per cent right earns the next clue.
inline constexpr int qualifying_asked = 20;
inline constexpr int qualifying_percentage = 80;

// Asks the quotations in random order until all are answered or Esc, then shows the score screen
// and, for a qualifying score, the clue section.
void run_quiz(Session& session, QuizCounts& counts, std::vector<QuotationRecord>& records);

// The score screen; a qualifying score goes on to the clue section.
void show_score_screen(Session& session, const QuizCounts& counts);

// Reads the clue file, counts one more clue revealed (at most five), writes the file back and
// shows the clues revealed so far.
void show_clue_section(Session& session);

// Shows the quotations in random order with speaker, chapter, page and context until they are all
// shown or Esc.
void run_revision(Session& session, QuizCounts& counts, std::vector<QuotationRecord>& records);

}  // namespace tw::quotation_quiz
