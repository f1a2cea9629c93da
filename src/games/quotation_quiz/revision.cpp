// Revision: each quotation in turn with its speaker, chapter, page and context.
#include <string>

#include "console/console.h"
#include "console/errors.h"
#include "games/game_services.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "toolkit/frames.h"
#include "toolkit/items.h"
#include "toolkit/keys.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::quotation_quiz {

namespace {

// A number of the data file as the screen writes it: a blank for the sign, the number, a blank.
std::string real_text(float value) { return (value < 0 ? "" : " ") + format_real(value) + " "; }

// Drawn once, before the first quotation. Later quotations overwrite only the values, so the
// columns used in show_quotation must match these labels: "SPEAKER: " from column 16 has its last
// blank at 24, where the name starts.
void draw_frame(Session& session) {
  Console& console = session.console;
  console.set_background(0);
  console.clear_screen();
  set_text_colours(session);
  draw_box(session, 12, 14, 22, 68);
  console.put_text_at(13, 16, "SPEAKER: ");
  console.put_text_at(14, 16, "CHAPTER: ");
  console.put_text_at(15, 16, "PAGE: ");
  console.put_text_at(17, 36, "CONTEXT");
  set_reversed_text_colours(session);
  console.put_text_at(12, 32, " QUOTATION CONTEXT ");
  set_colours(console, status_line_colours);
  console.put_text_at(25, 1,
                      std::string(5, ' ') + "ANY KEY FOR NEXT QUOTATION" + std::string(30, ' ') +
                          "<ESC> FOR MENU   ");
}

// The context cut floor(length / 52) + 1 times into the line list; returns that count.
int cut_context(Session& session, std::string text) {
  const int m = measured_lines(text);
  // Lines are stored from index 1, so index m itself must exist; a count equal to the size of the
  // list is already too many.
  if (m >= static_cast<int>(session.lines.size()))
    raise_error(error_code::subscript_out_of_range, "context longer than the line list");
  std::string rest;
  for (int k = 1; k <= m; ++k) {
    // Each pass leaves one line in text and the remainder in rest, which becomes the text of the
    // next pass.
    split_line(text, rest, context_width);
    session.lines[static_cast<std::size_t>(k)] = text;
    text = rest;
  }
  return m;
}

void show_quotation(Session& session, const QuizCounts& counts, const QuotationRecord& record,
                    int n) {
  Console& console = session.console;
  // Rows 7 to 11 may hold the lower part of a taller box of the previous quotation (five lines
  // reach row 11).
  console.set_background(0);
  for (int row = 7; row <= 11; ++row) console.put_text_at(row, 9, std::string(65, ' '));
  set_colours(console, quotation_frame_colours);
  // The height follows the wrapped count n: one line ends the box on row 7, five lines on row 11.
  draw_box(session, 1, 9, n + 6, 72);
  set_colours(console, quotation_colours);
  draw_box(session, 2, 10, n + 5, 71);
  console.put_text_at(2, 33, " QUOTATION #" + number_text(counts.asked));
  for (int k = 1; k <= n; ++k)
    console.put_text_at(k + 3, 15, session.lines[static_cast<std::size_t>(k)]);

  // This reuses session.lines, so the quotation held there must be on screen before the call.
  const int m = cut_context(session, record.context);
  set_text_colours(session);
  // The blanks after each value wipe the end of a longer one left by the previous quotation.
  console.put_text_at(13, 24, record.speaker + std::string(20, ' '));
  console.put_text_at(14, 24, real_text(record.chapter) + std::string(6, ' '));
  console.put_text_at(15, 21, real_text(record.page) + std::string(6, ' '));
  for (int k = 1; k <= m; ++k)
    console.put_text_at(17 + k, 16, session.lines[static_cast<std::size_t>(k)]);
  // Clears context rows the previous quotation may have filled: with m = 2, rows 20 and 21.
  for (int k = m + 1; k <= context_revision_lines; ++k)
    console.put_text_at(17 + k, 16, std::string(context_width, ' '));
}

void show_end_of_revision(Session& session) {
  Console& console = session.console;
  console.set_colour(3, 0);
  fill_screen(session, 10, "\xB1");
  draw_message_box(
      session,
      {8, 18, 13, 63, {9, 27, "That's all the quotations."}, {11, 30, "Any Key to continue."}});
  wait_key(session);
}

}  // namespace

// Expects counts.asked to be 0 on entry, because the value 1 is what triggers the frame. The
// number is raised before the choice, so it serves as the quotation's number on screen, and
// passing total ends the revision.
void run_revision(Session& session, QuizCounts& counts, std::vector<QuotationRecord>& records) {
  const int total = static_cast<int>(records.size());
  for (;;) {
    ++counts.asked;
    const int index = counts.asked > total ? -1 : choose_quotation(session, records, false);
    if (index < 0) {
      show_end_of_revision(session);
      return;
    }
    QuotationRecord& record = records[static_cast<std::size_t>(index)];
    // Wrapped before the clear that marks the record as used; from here the words exist only in
    // session.lines, and n tells how many lines to draw.
    const int n = wrap_into_lines(session, record.quotation, quotation_width);
    record.quotation.clear();
    if (counts.asked == 1) draw_frame(session);
    show_quotation(session, counts, record, n);
    // Esc returns straight to the menu, without the closing message.
    if (wait_key(session) == key_esc) return;
  }
}

}  // namespace tw::quotation_quiz
