// PRNTQUIZ.DTA, the bank of the printed short-answer quiz, from
// data/games/print_quiz/PRNTQUIZ.DTA.txt (the format is described at the top of that file). An
// answer about one moment of the story names the scene or quotation it stands on ("S:", or the
// quotation a "Who says" question quotes), and the people, places, numbers, chapters, pages and
// days it states are held to it.
#include <set>
#include <string>
#include <vector>

#include "builders.h"
#include "console/errors.h"
#include "console/files.h"
#include "notes_quotations.h"
#include "notes_text.h"
#include "picture_language.h"
#include "printing/print_quiz_bank.h"
#include "printing/print_quiz_record.h"
#include "printing/print_quiz_sheet.h"
#include "source_lines.h"
#include "story_reference.h"
#include "story_timeline.h"
#include "toolkit/items.h"

namespace tw::build {

namespace {

struct SourceQuestion {
  std::string question;  // UTF-8 with {quote:id} markers, as written
  std::string answer;
  std::string where;            // file:line of its "Q:" line
  std::string answer_where;     // file:line of its "A:" line
  std::string reference;        // what its "S:" line names; empty without one
  std::string reference_where;  // file:line of the "S:" line
};

// "Q:" starts a question, "A:" its answer, "S:" after the answer names the scene or quotation the
// answer stands on; any other text line continues the question or answer above it, joined with a
// blank. Blank lines and "#" lines are ignored.
std::vector<SourceQuestion> read_source(std::string_view source, const std::string& source_name) {
  std::vector<SourceQuestion> questions;
  std::string* continued = nullptr;
  int line_number = 0;
  for (std::size_t start = 0; start < source.size();) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    start = end + 1;
    const std::string where = source_name + ":" + std::to_string(++line_number);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
      continued = nullptr;
      continue;
    }
    if (line[first] == '#') continue;
    line.erase(0, first);
    const std::string marker = line.substr(0, 2);
    if (marker == "S:") {
      if (questions.empty() || questions.back().answer.empty() ||
          !questions.back().reference_where.empty())
        throw BuildError(where + ": an 'S:' line names the scene of the answer above it, once");
      questions.back().reference = trim(std::string_view(line).substr(2));
      questions.back().reference_where = where;
      continued = nullptr;
      continue;
    }
    if (marker != "Q:" && marker != "A:") {
      if (continued == nullptr) throw BuildError(where + ": text outside a question or answer");
      *continued += " " + line;
      continue;
    }
    const std::size_t body = line.find_first_not_of(' ', 2);
    const std::string text = body == std::string::npos ? "" : line.substr(body);
    if (text.empty())
      throw BuildError(where + ": an empty " + (marker == "Q:" ? "question" : "answer"));
    if (marker == "Q:") {
      if (!questions.empty() && questions.back().answer.empty())
        throw BuildError(questions.back().where + ": the question has no answer");
      questions.push_back({text, "", where, "", "", ""});
      continued = &questions.back().question;
    } else {
      if (questions.empty() || !questions.back().answer.empty())
        throw BuildError(where + ": an answer without its question");
      questions.back().answer = text;
      questions.back().answer_where = where;
      continued = &questions.back().answer;
    }
  }
  if (!questions.empty() && questions.back().answer.empty())
    throw BuildError(questions.back().where + ": the question has no answer");
  return questions;
}

// The printed sheet cuts each text at 60 columns into at most 20 lines.
void check_fits_the_sheet(const std::string& text, const std::string& where) {
  try {
    quiz_entry_lines(text);
  } catch (const RuntimeError&) {
    throw BuildError(where + ": longer than " + std::to_string(quiz_max_lines) + " lines of " +
                     std::to_string(quiz_line_width) + " columns on the printed sheet");
  }
}

// A "Who says" question quotes the book with {words:id}, which leaves the speaker out; its answer
// must name the speaker that the quotation bank gives, so that the quiz and the notes agree.
// Gives the quotation, which the answer stands on; nullptr for another question.
const Quotation* check_speaker(const SourceQuestion& q, const Quotations& quotations) {
  if (q.question.rfind("Who says", 0) != 0) return nullptr;
  const std::string marker = "{words:";
  const std::size_t open = q.question.find(marker);
  if (open == std::string::npos)
    throw BuildError(q.where + ": a \"Who says\" question quotes nothing with {words:id}");
  const std::size_t id_start = open + marker.size();
  const std::string id = q.question.substr(id_start, q.question.find('}', id_start) - id_start);
  const Quotation* quotation = quotations.find(id);
  if (quotation == nullptr) return nullptr;  // expand reports the unknown id
  if (q.answer.find(quotation->speaker) == std::string::npos)
    throw BuildError(q.where + ": the answer does not name " + quotation->speaker +
                     ", who says the words quoted");
  return quotation;
}

// The people, places, numbers, chapters, pages and days the answer states are those of the scene
// or quotation it stands on: its "S:" line's, or, beside the speaker, those of the scene of the
// quotation a "Who says" question quotes (where and when the words are said).
void check_answer_against_the_story(const SourceQuestion& q, const Quotation* quoted,
                                    const StoryTimeline& timeline, const Quotations& quotations) {
  if (!q.reference.empty() || !q.reference_where.empty()) {
    const StoryReference reference =
        read_story_reference(q.reference, timeline, quotations, q.reference_where);
    check_stated_facts(q.answer, reference, quotations, q.answer_where + ": the answer");
  } else if (quoted) {
    const StoryReference reference =
        read_story_reference("[" + quoted->id + "]", timeline, quotations, q.where);
    check_stated_facts(q.answer, {reference.scene, nullptr}, quotations,
                       q.answer_where + ": the answer");
  }
}

std::string bank_file(const std::vector<QuizQuestion>& bank) {
  std::string out = write_items({Item{static_cast<std::int16_t>(bank.size())}});
  for (const QuizQuestion& entry : bank)
    out += write_items({Item{entry.question}, Item{entry.answer}});
  return out;
}

}  // namespace

void build_print_quiz(const BuildContext& context) {
  const std::filesystem::path source = context.game_source(print_quiz_record.name, quiz_bank_file);
  const Quotations quotations = Quotations::load(context.source / "quotations.txt");
  const StoryTimeline timeline = StoryTimeline::load(timeline_source(context.source));
  const std::vector<SourceQuestion> sources =
      read_source(read_source_text(source), source.string());
  if (sources.size() < quiz_question_count || sources.size() > max_bank_questions)
    throw BuildError(source.string() + ": " + std::to_string(sources.size()) +
                     " questions; the quiz needs 20 to 110");

  std::vector<QuizQuestion> bank;
  std::set<std::string> seen;
  for (const SourceQuestion& q : sources) {
    check_answer_against_the_story(q, check_speaker(q, quotations), timeline, quotations);
    QuizQuestion entry{
        to_delivered_text(join_references(quotations.expand(q.question, q.where)), q.where),
        to_delivered_text(join_references(quotations.expand(q.answer, q.where)), q.where)};
    check_fits_the_sheet(entry.question, q.where + " question");
    check_fits_the_sheet(entry.answer, q.where + " answer");
    if (!seen.insert(entry.question).second)
      throw BuildError(q.where + ": the same question is asked twice");
    bank.push_back(std::move(entry));
  }

  const std::string bytes = bank_file(bank);
  ItemReader reader(bytes);
  const std::vector<QuizQuestion> read_back = read_quiz_bank(reader);
  for (std::size_t i = 0; i < bank.size(); ++i)
    if (read_back[i].question != bank[i].question || read_back[i].answer != bank[i].answer)
      throw BuildError(sources[i].where + ": the question does not read back as written");
  write_delivered(context.study_data(), quiz_bank_file, bytes);
}

}  // namespace tw::build
