#include "printing/print_quiz_bank.h"

#include <cmath>

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/items.h"
#include "toolkit/random_whole.h"

namespace tw {

std::vector<QuizQuestion> read_quiz_bank(ItemReader& reader) {
  const float count = reader.read_real();
  // The pairs are read as a counting loop from 1 to the count reads them: the whole part.
  const double whole = std::floor(count);
  if (!(whole >= quiz_question_count && whole <= max_bank_questions))
    raise_error(error_code::subscript_out_of_range,
                "a quiz bank of " + format_real(count) + " questions (20 to 110 are needed)");
  std::vector<QuizQuestion> bank(static_cast<std::size_t>(whole));
  for (QuizQuestion& entry : bank) {
    entry.question = reader.read_string();
    entry.answer = reader.read_string();
  }
  return bank;
}

std::vector<QuizQuestion> read_quiz_bank(Session& session) {
  ItemReader reader =
      open_items(session.console.files(), session.config.data_directory.file(quiz_bank_file));
  return read_quiz_bank(reader);
}

std::vector<QuizQuestion> draw_quiz(Console& console, const std::vector<QuizQuestion>& bank) {
  const int n = static_cast<int>(bank.size());
  if (n < quiz_question_count)  // the draw below could never finish
    raise_error(error_code::subscript_out_of_range,
                "a quiz bank of " + std::to_string(n) + " questions");
  // Entry k holds k while question k is still to be drawn, 0 once it is on the quiz.
  std::vector<int> order(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) order[static_cast<std::size_t>(i)] = i;
  std::vector<QuizQuestion> quiz;
  for (int p = 1; p <= quiz_question_count; ++p) {
    int k = 0;
    do {
      k = random_whole(console, n);
    } while (order[static_cast<std::size_t>(k)] == 0);
    quiz.push_back(bank[static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - 1)]);
    order[static_cast<std::size_t>(k)] = 0;
  }
  return quiz;
}

}  // namespace tw
