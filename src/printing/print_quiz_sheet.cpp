/*
 * Builds one quiz sheet in memory: each entry is wrapped into lines, the first goes behind its
 * number and the rest behind the indent of the style. Questions and answers take the same path and
 * differ only in the style passed in. Sending the result is left to the caller.
 */
#include "printing/print_quiz_sheet.h"

#include "toolkit/wrap_text.h"

namespace tw {

namespace {

constexpr int number_columns = 6;
const std::string end_line = "                           *** THE END ***";

// "     7. ": the number without a sign blank, right-aligned in six columns, then ". ".
std::string entry_number(int number) {
  const std::string digits = std::to_string(number);
  // Number 7 gets five blanks and 12 gets four; a number of seven digits would ask for -1 blanks,
  // which raises an error.
  return blanks(number_columns - static_cast<int>(digits.size())) + digits + ". ";
}

}  // namespace

std::vector<std::string> quiz_entry_lines(const std::string& text) {
  return wrap_text(text, quiz_line_width, quiz_max_lines);
}

Printout lay_out_quiz_sheet(const std::vector<std::string>& entries, const PrinterCodes& codes,
                            const QuizSheetStyle& style) {
  Printout out;
  out.empty_line();
  out.empty_line();
  out.line(blanks(style.heading_indent) + codes.underline_on + std::string(style.heading));
  out.text(codes.underline_off);
  out.line("");
  out.line("");
  int number = 0;
  for (const std::string& entry : entries) {
    const std::vector<std::string> lines = quiz_entry_lines(entry);
    out.line(entry_number(++number) + lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i)
      out.line(blanks(style.continuation_indent) + lines[i]);
    out.empty_line();
  }
  out.line(end_line);
  out.line(codes.page_eject);
  return out;
}

}  // namespace tw
