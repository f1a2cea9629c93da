#pragma once
// The two printed sheets of the short-answer quiz: the numbered questions and, with the same
// layout, their answers.

#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_codes.h"
#include "printing/printout.h"

namespace tw {

inline constexpr int quiz_line_width = 60;  // each question or answer is cut at 60 columns
inline constexpr int quiz_max_lines = 20;   // and may take at most 20 lines

struct QuizSheetStyle {
  int heading_indent;  // blanks before the underlined heading
  std::string_view heading;
  int continuation_indent;    // blanks before every line of an entry after its first
  std::string_view job_name;  // each sheet is a print job of its own
};

inline constexpr QuizSheetStyle question_sheet{17, "TARNWICK - SHORT ANSWER QUIZ", 9,
                                               "Tarnwick - Short answer quiz"};
inline constexpr QuizSheetStyle answer_sheet{15, "TARNWICK - SHORT ANSWER QUIZ ANSWERS", 11,
                                             "Tarnwick - Short answer quiz answers"};

// The lines of one question or answer as the sheet prints them: cut with split_line at 60
// columns, each padded to 60. Raises 9 past 20 lines.
std::vector<std::string> quiz_entry_lines(const std::string& text);

// The sheet of `entries` (numbered from 1) in `style`, with the printer's codes: the heading,
// each entry under its number right-aligned in six columns, "*** THE END ***" and a page eject.
// Laid out whole, so an entry that does not fit raises before anything is printed.
Printout lay_out_quiz_sheet(const std::vector<std::string>& entries, const PrinterCodes& codes,
                            const QuizSheetStyle& style);

}  // namespace tw
