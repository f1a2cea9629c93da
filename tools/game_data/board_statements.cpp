/*
 * Turns the board game's statement source into texts with a 'T' or 'F' answer, in source order.
 * Each line is checked by itself and against those already taken; the size of the deck and its
 * balance of answers can be judged only after the last line. A failure throws, so a caller never
 * receives a partial deck.
 */
#include "board_statements.h"

#include <algorithm>

#include "builders.h"
#include "games/board/board_rules.h"
#include "source_lines.h"
#include "toolkit/wrap_text.h"

namespace tw::build {

namespace {

constexpr int message_line_width = 32;

void check_text(const std::string& text, const std::string& where) {
  // This test must stay first: front() and back() below are undefined on an empty string.
  if (text.empty()) throw BuildError(where + ": the statement is empty");
  if (text.front() == ' ' || text.back() == ' ')
    throw BuildError(where + ": the statement has blanks at its start or end");
  if (!is_printable_item_text(text))
    throw BuildError(where +
                     ": a statement may hold printable ASCII characters only, no double quote");
  // The split works on copies, so the statement keeps its text. The total length does not decide
  // the matter: 62 characters whose first line has to break after 25 leave more than 32 for the
  // second, and are refused.
  std::string first = text;
  std::string rest;
  split_line(first, rest, message_line_width);
  if (rest.size() > static_cast<std::size_t>(message_line_width))
    throw BuildError(where + ": the statement does not fit two lines of " +
                     std::to_string(message_line_width) + " (its second line is '" + rest + "')");
}

}  // namespace

std::vector<BoardStatement> read_board_statements(std::string_view source,
                                                  const std::string& source_name) {
  std::vector<BoardStatement> statements;
  for (const TrueFalseLine& line : read_true_false_lines(source, source_name)) {
    check_text(line.text, line.where);
    // Only the text is compared, so the same statement given once as true and once as false is
    // also a repeat.
    if (std::any_of(statements.begin(), statements.end(),
                    [&](const BoardStatement& s) { return s.text == line.text; }))
      throw BuildError(line.where + ": the statement is there twice");
    statements.push_back({line.text, line.is_true ? 'T' : 'F'});
  }
  if (statements.size() != static_cast<std::size_t>(board::statement_count))
    throw BuildError(source_name + ": " + std::to_string(statements.size()) +
                     " statements; the deck holds " + std::to_string(board::statement_count));
  const auto true_count = std::count_if(statements.begin(), statements.end(),
                                        [](const BoardStatement& s) { return s.answer == 'T'; });
  // Doubling the count avoids a division that would round if the deck's size were odd.
  if (true_count * 2 != board::statement_count)
    throw BuildError(source_name + ": " + std::to_string(true_count) +
                     " true statements; half of them must be true, half false");
  return statements;
}

}  // namespace tw::build
