#pragma once
// What the teacher reads after a game, from the database alone (so a game of a server that was
// stopped reads the same): per question, per student, and across every game of the class the
// questions missed most, with the chapter and page to go back to. Each also as CSV.

#include <cstdint>
#include <string>
#include <vector>

#include "classroom/class_store.h"

namespace tw::classroom {

struct QuestionReport {
  int number = 0;
  std::string prompt, right_answer;
  int answered = 0, right = 0;
  std::string most_chosen_wrong;  // empty when nobody chose a wrong answer
  int most_chosen_wrong_count = 0;
};

struct StudentReport {
  std::string name, team;
  int answered = 0, right = 0;
  std::int64_t time_ms = 0;  // the answers' times from their questions' starts, added up
  int score = 0;
};

struct GameReport {
  GameRow game;
  std::vector<QuestionReport> questions;
  std::vector<StudentReport> students;  // by score, best first
  std::vector<AnswerRow> answers;
  std::vector<PlayerRow> players;
};

struct MissedItem {
  std::string kind, prompt, right_answer;
  double chapter = 0, page = 0;  // 0 where the data names none
  int answered = 0, missed = 0;
};

// Throws StoreError for a game the database does not hold.
GameReport game_report(ClassStore& store, std::int64_t game);

// Over every game in the database: the questions (by what they were made from) with the most
// wrong answers, at most `limit`.
std::vector<MissedItem> most_missed(ClassStore& store, std::size_t limit);

std::string questions_csv(const GameReport& report);
std::string students_csv(const GameReport& report);
std::string missed_csv(const std::vector<MissedItem>& items);

// One CSV field: quoted where it holds a comma, quote or line end; a leading = + - @ is kept from
// being read as a formula by a spreadsheet.
std::string csv_field(const std::string& text);

}  // namespace tw::classroom
