/*
 * Turns the board game's statement source into checked records that build_board and
 * build_items_index both use. Each line is cut at its bar: the reference is resolved against the
 * timeline and quotations, and the text is trimmed, checked and compared with those already
 * accepted. Totals are judged only after the last line, and the first fault found throws, so a
 * caller never gets a partial deck.
 */
#include "board_statements.h"

#include <algorithm>

#include "builders.h"
#include "games/board/board_layout.h"
#include "games/board/board_rules.h"
#include "source_lines.h"
#include "story_reference.h"
#include "toolkit/wrap_text.h"

namespace tw::build {

namespace {

// The statements are shown as the events are (board_layout.h): one cut, the rest on a second row.
constexpr int message_line_width = board::event_text_area.width;

void check_text(const std::string& text, const std::string& where) {
  if (text.empty()) throw BuildError(where + ": the statement is empty");
  // Reading front() and back() needs a non-empty text, so the check for an empty one has to come
  // first.
  if (text.front() == ' ' || text.back() == ' ')
    throw BuildError(where + ": the statement has blanks at its start or end");
  if (!is_printable_item_text(text))
    throw BuildError(where +
                     ": a statement may hold printable ASCII characters only, no double quote");
  // The text is split just once, so whatever is left over must fit the second row by itself.
  std::string first = text;
  std::string rest;
  split_line(first, rest, message_line_width);
  if (rest.size() > static_cast<std::size_t>(message_line_width))
    throw BuildError(where + ": the statement does not fit two lines of " +
                     std::to_string(message_line_width) + " (its second line is '" + rest + "')");
}

// "12, 14 and 17" of the lines that hold the statements answered `answer`.
std::string lines_answered(const std::vector<BoardStatement>& statements,
                           const std::vector<TrueFalseLine>& lines, char answer) {
  std::vector<std::string> numbers;
  // Statements and lines share an index, since the reader adds one statement per line or throws.
  // The number is what follows the last colon, so "BORDATA.DTA.txt:12" gives "12" even if the path
  // has a colon.
  for (std::size_t at = 0; at < statements.size(); ++at)
    if (statements[at].answer == answer)
      numbers.push_back(lines[at].where.substr(lines[at].where.rfind(':') + 1));
  std::string text;
  for (std::size_t at = 0; at < numbers.size(); ++at)
    text += (at == 0 ? "" : at + 1 == numbers.size() ? " and " : ", ") + numbers[at];
  return text;
}

}  // namespace

// Source order is kept: build_board writes the statements and build_items_index numbers them from
// separate calls, and the two must agree.
std::vector<BoardStatement> read_board_statements(std::string_view source,
                                                  const std::string& source_name,
                                                  const StoryTimeline& timeline,
                                                  const Quotations& quotations) {
  std::vector<BoardStatement> statements;
  const std::vector<TrueFalseLine> lines = read_true_false_lines(source, source_name);
  for (const TrueFalseLine& line : lines) {
    // The last bar divides the line, so an earlier one stays in the statement.
    const std::size_t bar = line.text.rfind('|');
    if (bar == std::string::npos)
      throw BuildError(line.where +
                       ": the statement names no scene or [quotation] that shows it, after a bar");
    const StoryReference reference = read_story_reference(
        std::string_view(line.text).substr(bar + 1), timeline, quotations, line.where);
    // The blanks before the bar line the references up; a blank at the start is the statement's.
    std::string text = line.text.substr(0, bar);
    // For a text of blanks only, npos + 1 wraps to 0 and everything is erased, which check_text
    // then reports as empty.
    text.erase(text.find_last_not_of(' ') + 1);
    check_text(text, line.where);
    // Answers are not compared, so the same text given once as true and once as false is refused
    // too.
    if (std::any_of(statements.begin(), statements.end(),
                    [&](const BoardStatement& s) { return s.text == text; }))
      throw BuildError(line.where + ": the statement is there twice");
    statements.push_back(
        {text, line.is_true ? 'T' : 'F', reference.scene->chapter, reference.page()});
  }
  // This comes before the balance check, which gets the false count by subtracting from
  // statement_count.
  if (statements.size() != static_cast<std::size_t>(board::statement_count))
    throw BuildError(source_name + ": " + std::to_string(statements.size()) +
                     " statements; the deck holds " + std::to_string(board::statement_count));
  const auto true_count = std::count_if(statements.begin(), statements.end(),
                                        [](const BoardStatement& s) { return s.answer == 'T'; });
  // With 24 statements, 12 true pass; 13 give 26, so the true lines are listed.
  if (true_count * 2 != board::statement_count) {
    const char more = true_count * 2 > board::statement_count ? 'T' : 'F';
    throw BuildError(source_name + ": " + std::to_string(true_count) + " true statements and " +
                     std::to_string(board::statement_count - true_count) +
                     " false; half of them must be true, half false (the " +
                     (more == 'T' ? "true" : "false") + " ones are on lines " +
                     lines_answered(statements, lines, more) + ")");
  }
  return statements;
}

}  // namespace tw::build
