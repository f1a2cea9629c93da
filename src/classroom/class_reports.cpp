/*
 * Joins the stored questions, players and answers of a game into per-question and per-student
 * lines, and adds up wrong answers over all games. The joins are done in memory: an answer finds
 * its question by number within one game, and its player by id. Across games the question's source
 * is the key, since numbers start again in each game. The CSV writers take the finished reports
 * and do not touch the store.
 */
#include "classroom/class_reports.h"

#include <algorithm>
#include <map>

namespace tw::classroom {

namespace {

// A choice outside the list gives empty text, so a stored index is not trusted to fit the
// question.
std::string choice_text(const QuestionRow& question, int choice) {
  if (choice < 0 || choice >= static_cast<int>(question.choices.size())) return {};
  return question.choices[static_cast<std::size_t>(choice)];
}

// Zero gives an empty field. Otherwise trailing zeros go, then a bare point: 12.5 prints as
// 12.500000 and becomes 12.5, and 100 becomes 100. and then 100, the point having stopped the
// trimming.
std::string number_text(double value) {
  if (value == 0) return {};
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string csv_field(const std::string& text) {
  std::string value = text;
  // The apostrophe goes in before the test for quoting, so it ends up inside the quotes: =1,2
  // becomes "'=1,2".
  if (!value.empty() && (value[0] == '=' || value[0] == '+' || value[0] == '-' || value[0] == '@'))
    value.insert(0, "'");
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    // A quote inside a quoted field is doubled, or it would end the field.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

GameReport game_report(ClassStore& store, std::int64_t game) {
  GameReport report;
  const auto row = store.game(game);
  if (!row) throw StoreError("there is no game " + std::to_string(game));
  report.game = *row;
  const std::vector<QuestionRow> questions = store.questions(game);
  report.players = store.players(game);
  report.answers = store.answers(game);

  for (const QuestionRow& question : questions) {
    QuestionReport line{question.number,
                        question.prompt,
                        choice_text(question, question.right_choice),
                        0,
                        0,
                        {},
                        0};
    // Ordered by choice, and the test below is a strict one, so a tie goes to the lowest choice:
    // with choices 1 and 3 taken twice each, 1 is reported.
    std::map<int, int> wrong_counts;
    for (const AnswerRow& answer : report.answers) {
      if (answer.question != question.number) continue;
      ++line.answered;
      if (answer.right)
        ++line.right;
      else
        ++wrong_counts[answer.choice];
    }
    for (const auto& [choice, count] : wrong_counts) {
      if (count > line.most_chosen_wrong_count) {
        line.most_chosen_wrong_count = count;
        line.most_chosen_wrong = choice_text(question, choice);
      }
    }
    report.questions.push_back(std::move(line));
  }

  for (const PlayerRow& player : report.players) {
    StudentReport line{player.name, player.team, 0, 0, 0, 0};
    for (const AnswerRow& answer : report.answers) {
      if (answer.player != player.id) continue;
      ++line.answered;
      if (answer.right) ++line.right;
      line.time_ms += answer.elapsed_ms;
      line.score += answer.points;
    }
    report.students.push_back(std::move(line));
  }
  // Stable, so students with equal scores stay in the order the store gave them.
  std::stable_sort(report.students.begin(), report.students.end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  return report;
}

std::vector<MissedItem> most_missed(ClassStore& store, std::size_t limit) {
  std::map<std::string, MissedItem> by_source;
  for (const GameRow& game : store.games()) {
    const std::vector<QuestionRow> questions = store.questions(game.id);
    // The pointers lead into `questions`, which must stay unchanged until this game's answers are
    // counted.
    std::map<int, const QuestionRow*> by_number;
    for (const QuestionRow& question : questions) {
      by_number[question.number] = &question;
      MissedItem& item = by_source[question.source];
      // A prompt already filled in marks a source seen before: the first wording stays and the
      // counts run on from game to game.
      if (item.prompt.empty())
        item = {question.kind,
                question.prompt,
                choice_text(question, question.right_choice),
                question.chapter,
                question.page,
                0,
                0};
    }
    for (const AnswerRow& answer : store.answers(game.id)) {
      const auto found = by_number.find(answer.question);
      if (found == by_number.end()) continue;
      MissedItem& item = by_source[found->second->source];
      ++item.answered;
      if (!answer.right) ++item.missed;
    }
  }
  std::vector<MissedItem> items;
  for (auto& [source, item] : by_source)
    if (item.missed > 0) items.push_back(std::move(item));
  // With equal misses the question answered less often comes first: 4 missed of 5 goes ahead of 4
  // missed of 20.
  std::stable_sort(items.begin(), items.end(), [](const MissedItem& a, const MissedItem& b) {
    return a.missed != b.missed ? a.missed > b.missed : a.answered < b.answered;
  });
  if (items.size() > limit) items.resize(limit);
  return items;
}

std::string questions_csv(const GameReport& report) {
  std::string out =
      "question,prompt,right answer,answered,right,most chosen wrong answer,chosen by\r\n";
  for (const QuestionReport& q : report.questions)
    out += std::to_string(q.number) + "," + csv_field(q.prompt) + "," + csv_field(q.right_answer) +
           "," + std::to_string(q.answered) + "," + std::to_string(q.right) + "," +
           csv_field(q.most_chosen_wrong) + "," + std::to_string(q.most_chosen_wrong_count) +
           "\r\n";
  return out;
}

std::string students_csv(const GameReport& report) {
  // Times are stored in milliseconds and written in seconds, 12500 as 12.5; a total of zero leaves
  // the field empty.
  std::string out = "student,team,answered,right,time (s),score\r\n";
  for (const StudentReport& s : report.students)
    out += csv_field(s.name) + "," + csv_field(s.team) + "," + std::to_string(s.answered) + "," +
           std::to_string(s.right) + "," + number_text(static_cast<double>(s.time_ms) / 1000.0) +
           "," + std::to_string(s.score) + "\r\n";
  return out;
}

std::string missed_csv(const std::vector<MissedItem>& items) {
  std::string out = "kind,question,right answer,chapter,page,answered,missed\r\n";
  for (const MissedItem& item : items)
    out += csv_field(item.kind) + "," + csv_field(item.prompt) + "," +
           csv_field(item.right_answer) + "," + number_text(item.chapter) + "," +
           number_text(item.page) + "," + std::to_string(item.answered) + "," +
           std::to_string(item.missed) + "\r\n";
  return out;
}

}  // namespace tw::classroom
