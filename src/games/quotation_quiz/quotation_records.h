#pragma once
// The quotations of the quiz: the records of "quotquiz.dta", the sizes its screens allow (shared
// with the data builder, which checks the delivered file against them), and the random choice of
// a quotation not yet used.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_services.h"
#include "games/quotation_quiz/quotation_quiz_record.h"
#include "toolkit/session.h"
#include "toolkit/text_box.h"

namespace tw::quotation_quiz {

// Shown on entering the quiz, while the quotations are read.
inline constexpr LoadingMessage quotation_loading{
    5, 15, 10, 65, "Just a moment while I read the book again", "to find a few good quotes...."};

// A quotation is wrapped at 50 and should fit in 5 lines; a context is wrapped at 52 and must fit
// in 6 lines on the quiz's help page (more is a run-time error) and should fit in 4 for revision; a
// name stands after "A. " at column 30.
inline constexpr int quotation_width = 50;
inline constexpr int quotation_max_lines = 5;
inline constexpr int context_width = 52;
inline constexpr int context_help_lines = 6;
inline constexpr int context_revision_lines = 4;
inline constexpr TextArea quotation_area{quotation_width, quotation_max_lines};
inline constexpr TextArea context_revision_area{context_width, context_revision_lines};
inline constexpr int name_max_length = 48;
// The question screen's boxes are as tall as floor(length / 52) + 1 lines; the context box of
// revision shows floor(length / 52) + 1 lines.
inline constexpr int box_measure_width = 52;

struct QuotationRecord {
  std::string quotation;  // emptied once the quotation has been used
  std::string speaker;    // the right answer
  std::array<std::string, 3> other_names;
  std::string context;
  float chapter = 0;
  float page = 0;
};

// Reads data directory + "quotquiz.dta": N, then N records. Raises 53 for a missing file, 62 for a
// short one, 9 for a negative N.
std::vector<QuotationRecord> read_quotations(Session& session);

// The file as the quiz reads it: N on the first line, then one record a line.
std::string quotation_file_bytes(const std::vector<QuotationRecord>& records);

// Draws record numbers 1..N until one whose quotation is not empty comes up and returns its index
// (0-based); the quiz re-seeds the generator before each choice, revision does not. Returns -1 when
// every quotation is used, so that a file holding an empty quotation ends the quiz instead of
// drawing for ever.
int choose_quotation(Session& session, const std::vector<QuotationRecord>& records, bool reseed);

// floor(length / 52) + 1: the height the question box and the revision context are given.
int measured_lines(std::string_view text);

}  // namespace tw::quotation_quiz
