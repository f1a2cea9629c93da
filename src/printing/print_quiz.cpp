// The printed short-answer quiz: its menu, the draw of twenty questions from the bank, and the
// question sheet and then, after a second confirmation, the answer sheet.
#include "printing/print_quiz.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "printing/print_quiz_bank.h"
#include "printing/print_quiz_record.h"
#include "printing/print_quiz_sheet.h"
#include "printing/printer_codes.h"
#include "toolkit/frames.h"
#include "toolkit/game_menu.h"
#include "toolkit/keys.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"

namespace tw {

namespace {

const GameMenu print_quiz_menu = game_menu(print_quiz_record);

const std::string confirm_text = "Press any key when ready or <Esc> to cancel";

// The box every step of the printing draws, in the colours of the moment.
void quiz_box(Session& session) {
  draw_box(session, 8, 10, 18, 69);
  session.console.set_reading_box(8, 10, 18, 69);
}

// The confirmation line in reversed text colours and its key; false for Esc.
bool confirmed(Session& session) {
  set_reversed_text_colours(session);
  session.console.put_text_at(16, 12, confirm_text);
  return wait_key(session) != key_esc;
}

void print_sheet(Session& session, const std::vector<std::string>& entries,
                 const PrinterCodes& codes, const QuizSheetStyle& style) {
  quiz_box(session);
  session.console.put_text_at(10, 12, "Printing now....");
  lay_out_quiz_sheet(entries, codes, style).send(session.console, std::string(style.job_name));
}

// One quiz: set up, confirm, the questions, confirm again, the answers. False when the user
// cancelled at a confirmation, which leaves the print quiz for the games menu.
bool print_one_quiz(Session& session, const PrinterCodes& codes) {
  Console& console = session.console;
  console.set_mode(ScreenMode::text80);
  console.clear_screen();
  set_text_colours(session);
  quiz_box(session);
  console.put_text_at(10, 12, "Just setting up Quiz....");

  const std::vector<QuizQuestion> quiz = draw_quiz(console, read_quiz_bank(session));
  std::vector<std::string> questions;
  std::vector<std::string> answers;
  for (const QuizQuestion& entry : quiz) {
    questions.push_back(entry.question);
    answers.push_back(entry.answer);
  }

  console.put_text_at(
      12, 12,
      "Current Printer is " + session.config.printer_type + ". Please check that the printer");
  console.put_text_at(13, 12, "is turned on and has paper.");
  if (!confirmed(session)) return false;
  print_sheet(session, questions, codes, question_sheet);

  console.put_text_at(10, 12, "Ready to print answers now....            ");
  if (!confirmed(session)) return false;
  print_sheet(session, answers, codes, answer_sheet);
  return true;
}

}  // namespace

void print_quiz(Session& session) {
  const PrinterCodes codes = printer_codes(session.config.printer_type);
  Console& console = session.console;
  console.set_mode(ScreenMode::text80);
  console.clear_screen();
  set_text_colours(session);
  for (;;) {
    start_round(session, print_quiz_record);
    const GameMenuChoice choice = run_game_menu(session, print_quiz_menu);
    if (choice.action == GameMenuAction::leave) return;
    if (choice.action == GameMenuAction::play && !print_one_quiz(session, codes)) return;
  }
}

}  // namespace tw
