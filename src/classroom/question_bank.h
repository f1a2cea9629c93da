#pragma once
// The questions a class round can ask, read from the delivered data with the games' own readers:
// who said a quotation (the quotation quiz's records, its three other names as the wrong ones),
// true or false (the journey board's statements), the missing word (a sentence of a passage with
// its gap, the other words of its file as the wrong ones) and the word from its meaning (hangman's
// definitions).

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tw::classroom {

enum class QuestionKind { who_said_it, true_or_false, missing_word, word_from_meaning };

// "who-said-it", "true-or-false", "missing-word", "word-from-meaning": the names the pages and
// the database use.
std::string_view kind_name(QuestionKind kind);
std::optional<QuestionKind> kind_named(std::string_view name);

struct ClassQuestion {
  QuestionKind kind = QuestionKind::who_said_it;
  std::string prompt;                // UTF-8
  std::vector<std::string> choices;  // 4, or 2 for true or false; UTF-8
  int right_choice = 0;              // index into choices
  float chapter = 0;                 // 0 where the data gives none
  float page = 0;
  std::string source;  // what it was made from, the same in every game (the report across games)
};

// Every question of every kind, in file order, the choices in the order the files give them (the
// right one first). Throws std::runtime_error naming the file when a delivered file cannot be
// read.
struct QuestionBank {
  std::vector<ClassQuestion> questions;
  std::vector<ClassQuestion> of_kind(QuestionKind kind, const std::vector<int>& chapters) const;
};

// Reads the delivered tree `delivered_dir` (its "data" folder) as the program reads a home.
QuestionBank read_question_bank(const std::filesystem::path& delivered_dir);

// `count` questions of `kind` (from `chapters` where the kind has chapters; all chapters when
// empty), in a random order, each with its choices shuffled, as the quiz places the right name at
// a random letter.
std::vector<ClassQuestion> draw_round(const QuestionBank& bank, QuestionKind kind,
                                      const std::vector<int>& chapters, int count,
                                      std::mt19937& random);

}  // namespace tw::classroom
