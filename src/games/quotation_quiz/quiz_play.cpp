// The quiz: a question screen for each quotation, the answer keys, right and wrong answers, the
// status line and the score screen.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/spoken_text.h"
#include "games/game_reading.h"
#include "games/game_services.h"
#include "games/quotation_quiz/quiz_screens.h"
#include "toolkit/frames.h"
#include "toolkit/keys.h"
#include "toolkit/number_text.h"
#include "toolkit/text_colours.h"
#include "toolkit/wait_key.h"
#include "toolkit/wrap_text.h"

namespace tw::quotation_quiz {

namespace {

constexpr std::string_view right_tune = "T140L16o3agabML>c";
constexpr std::string_view wrong_tune = "MBT80MNO4L16P16C<GEMSO1L2CL16P16";
constexpr int choice_column = 30;
constexpr int status_row = 25;
constexpr int sound_column = 57;
constexpr int message_row = 3;
constexpr int prompt_row = 4;
constexpr int prompt_column = 55;

// Praise for a right answer, by the position of the speaker among the choices.
constexpr std::string_view praise[4] = {"Correct. Well Done", "Yes. Good answer!",
                                        "Good! Keep it up.", "Excellent!"};

int choice_row(int position) { return 14 + 2 * position; }  // A-D: rows 16, 18, 20, 22
// Turns a position into its letter, 1 to A and 4 to D; answer_keys does the reverse with key - 'A'
// + 1.
char choice_letter(int position) { return static_cast<char>('A' + position - 1); }

// What follows a finished question. The value passes from the answer functions through answer_keys
// and ask_question to run_quiz, where score_screen breaks the loop and question lets it draw
// another quotation.
enum class Next { question, score_screen };

// The state of one question, living for a single call of ask_question. It refers to the record
// without copying it, so the record must outlive it; position and names count from 1 and from 0,
// hence the position - 1 wherever a name is looked up.
struct Question {
  const QuotationRecord& record;
  int position;                               // 1-4, where the speaker stands
  std::array<std::string, 4> names;           // the names shown as A-D
  bool retried = false;                       // one wrong try made
  bool hinted = false;                        // the context (H) read before the answer
  const record::IndexedItem* item = nullptr;  // its id for the record of answers, when known
};

// The record hears of each quotation answered: right at once (Good), at the second try or after
// reading the context (Hard), or wrong (Again).
void report(Session& session, const Question& question, record::Grade grade) {
  // Without an item nothing is reported, but the answer still counts in the score.
  if (question.item)
    report_answer(session, {"quotation_quiz", question.item->id, grade, question.item->chapter,
                            std::nullopt});
}

void write_sound_word(Session& session) {
  session.console.put_text_at(status_row, sound_column, sound_word(session));
}

// Draws the whole row first and the sound word second, because the line holds only 12 blanks where
// that word goes. It leaves the status line colours set, so a caller that writes elsewhere
// afterwards must set its own.
void write_status_line(Session& session, const QuizCounts& counts) {
  Console& console = session.console;
  set_colours(console, status_line_colours);
  std::string line = "  SCORE " + number_text(counts.correct) + " OF " + number_text(counts.asked) +
                     std::string(7, ' ') + "PERCENT: " + number_text(counts.percentage()) + "%" +
                     std::string(8, ' ') + "SOUND: " + std::string(12, ' ') + "ESC TO QUIT";
  // Blanks to the end of the row; a line grown past 80 by long numbers is cut there rather than
  // wrapped, which on row 25 would scroll the screen.
  line.resize(80, ' ');
  console.put_text_at(status_row, 1, line);
  write_sound_word(session);
}

// Writes in whatever colours are current. Callers set them first, and so the same function draws a
// plain choice, marks the right one and marks a wrong one.
void write_choice(Session& session, const Question& question, int position) {
  session.console.put_text_at(choice_row(position), choice_column,
                              std::string(1, choice_letter(position)) + ". " +
                                  question.names[static_cast<std::size_t>(position - 1)]);
}

// What the player hears of the score: the status line's words.
std::string spoken_score(const QuizCounts& counts) {
  return "Score " + std::to_string(counts.correct) + " of " + std::to_string(counts.asked);
}

// The choice by its letter and name: "D, Quarle".
std::string spoken_choice(const Question& question, int position) {
  return std::string(1, choice_letter(position)) + ", " +
         question.names[static_cast<std::size_t>(position - 1)];
}

// Blanks columns 2 to 79 only, which keeps the sides of the box at columns 1 and 80. The colour
// set here stays in force for the message that the caller writes next on the row.
void clear_message_row(Session& session) {
  session.console.set_colour(4, 0);
  session.console.put_text_at(message_row, 2, std::string(78, ' '));
}

// The help page: the question screen with the context box over it, prepared on page 1.
void prepare_help_page(Session& session, const QuotationRecord& record) {
  // Page 1 starts as a copy of page 0, so the question and its choices must be drawn before this
  // is called. The copy is made once a question and keeps the score and choices as they stood
  // before any answer.
  Console& console = session.console;
  const std::vector<std::string> context =
      wrap_text(record.context, context_width, context_help_lines);
  const int m = static_cast<int>(context.size());
  console.copy_page(0, 1);
  // Drawing goes to page 1 while page 0 stays on view, so the player does not see the box being
  // built; the last line sends drawing back to page 0.
  console.set_pages(1, 0);
  set_colours(console, notice_colours);
  // The box is sized to the text: m lines fill rows 3 to m + 2 between borders on rows 2 and m +
  // 3. Six lines, the most allowed, put the lower border on row 9.
  draw_box(session, 2, 14, m + 3, 68);
  console.set_reading_box(2, 14, m + 3, 68);
  console.put_text_at(2, 35, "CONTEXT");
  console.put_text_at(m + 3, 30, "Any Key to continue.  ");
  for (int k = 1; k <= m; ++k)
    console.put_text_at(k + 2, 16, context[static_cast<std::size_t>(k - 1)]);
  console.set_pages(0, 0);
}

void show_help_page(Session& session) {
  // Only the page on view changes, so the question screen comes back as it was without redrawing.
  // The key that closes the help is dropped: Esc here closes the page and does not end the quiz.
  session.console.set_pages(0, 1);
  wait_key(session);
  session.console.set_pages(0, 0);
}

// The key after a right or finally wrong answer: Esc ends the quiz, H shows the context first.
Next after_feedback(Session& session) {
  const char key = upper_case(wait_key(session));
  if (key == key_esc) return Next::score_screen;
  // The key that closes the context also leaves the question, as the next one follows without a
  // further wait.
  if (key == 'H') show_help_page(session);
  return Next::question;
}

Next right_answer(Session& session, QuizCounts& counts, Question& question, int total) {
  Console& console = session.console;
  // The grade depends on retried, so the report must come before that flag is reset below.
  report(session, question,
         question.retried || question.hinted ? record::Grade::hard : record::Grade::good);
  ++counts.correct;
  question.retried = false;
  ++counts.asked;
  play_tune_if_sound(session, right_tune);
  console.set_colour(chosen_foreground, 0);
  write_choice(session, question, question.position);
  // After the last question the score screen follows at once, with no praise and no wait for a
  // key. The test needs asked already raised for this answer.
  if (counts.asked == total) return Next::score_screen;
  clear_message_row(session);
  console.put_text_at(message_row, 20, praise[question.position - 1]);
  set_colours(console, plain_colours);
  console.put_text_at(prompt_row, prompt_column, "Any Key to continue.  ");
  write_status_line(session, counts);
  console.set_reading(join_spoken({spoken_choice(question, question.position) + ": right",
                                   std::string(praise[question.position - 1]), spoken_score(counts),
                                   "Any key to continue, H for the context"}));
  return after_feedback(session);
}

// Returns nothing after a first wrong try (the player answers again).
std::optional<Next> wrong_answer(Session& session, QuizCounts& counts, Question& question,
                                 int chosen) {
  // A first wrong try changes no count and makes no report; it only sets retried. The second one
  // ends the question, even when it is the same wrong letter again.
  Console& console = session.console;
  console.set_colour(0, 7);
  write_choice(session, question, chosen);
  play_tune_if_sound(session, wrong_tune);
  clear_message_row(session);
  if (!question.retried) {
    console.put_text_at(message_row, 20, "Sorry. That's not correct.");
    set_colours(console, plain_colours);
    console.put_text_at(prompt_row, prompt_column, "Try again.");
    console.set_reading(
        join_spoken({spoken_choice(question, chosen) + ": not correct", "Try again"}));
    question.retried = true;
    // The empty result keeps the loop in answer_keys running on the same question.
    return std::nullopt;
  }
  question.retried = false;
  report(session, question, record::Grade::again);
  // Only asked rises, so the percentage falls. If this was the last question, the player still
  // gets the feedback, and run_quiz then stops because asked has reached total.
  ++counts.asked;
  console.put_text_at(message_row, 20, "Oops... Still not correct...");
  console.put_text(" The answer was ");
  console.set_colour(16, 4);
  console.put_text(" " + question.record.speaker + " ");
  set_colours(console, plain_colours);
  console.put_text_at(prompt_row, prompt_column, "Any key to continue.  ");
  write_status_line(session, counts);
  console.set_reading(
      join_spoken({spoken_choice(question, chosen) + ": still not correct",
                   "The answer was " + spoken_choice(question, question.position),
                   spoken_score(counts), "Any key to continue, H for the context"}));
  return after_feedback(session);
}

// Reads keys until the question is settled or Esc is pressed. Esc leaves it unanswered: neither
// count changes and nothing is reported.
Next answer_keys(Session& session, QuizCounts& counts, Question& question, int total) {
  Console& console = session.console;
  for (;;) {
    char key = wait_key(session);
    if (key == key_ctrl_s) {
      set_colours(console, status_line_colours);
      toggle_sound(session, status_row, sound_column);
      set_colours(console, plain_colours);
      continue;
    }
    key = upper_case(key);
    if (key == key_esc) return Next::score_screen;
    if (key == 'H') {
      // Set before the page is shown and not cleared for this question, so even a right answer at
      // the first try is then graded hard. H pressed after the feedback goes through
      // after_feedback and has no such effect.
      question.hinted = true;
      show_help_page(session);
      continue;
    }
    if (key < 'A' || key > 'D') {
      console.beep();
      continue;
    }
    // For example, C gives 3, which is compared with the speaker's position.
    const int chosen = key - 'A' + 1;
    if (chosen == question.position) return right_answer(session, counts, question, total);
    if (const auto next = wrong_answer(session, counts, question, chosen)) return *next;
  }
}

void draw_question_screen(Session& session, const QuizCounts& counts, QuotationRecord& record) {
  Console& console = session.console;
  // The boxes are sized from the length alone, before the text is wrapped. A quotation of 120
  // characters gives 120 / 52 + 1 = 3, so the outer box covers rows 7 to 15 and the inner one rows
  // 8 to 14, with text from row 10.
  const int h = measured_lines(record.quotation);
  console.set_colour(3, 0);
  console.set_mode(ScreenMode::text80);
  console.clear_screen();
  console.set_colour(4, 0);
  draw_box(session, 1, 1, 5, 80);
  console.put_text_at(3, 8, "Press A, B, C, or D to identify the character who said these words.");
  set_colours(console, plain_colours);
  console.put_text_at(4, 60, "Press H for Help");
  set_colours(console, quotation_frame_colours);
  draw_box(session, 7, 9, h + 12, 72);
  set_colours(console, quotation_colours);
  draw_box(session, 8, 10, h + 11, 71);
  write_status_line(session, counts);
  // The wrapped lines land in session.lines, counted from 1. This must precede the clear below,
  // which is also the mark by which choose_quotation passes over the record later.
  const int n = wrap_into_lines(session, record.quotation, quotation_width);
  record.quotation.clear();  // used: it is not drawn again in this quiz
  set_colours(console, quotation_colours);
  for (int k = 1; k <= n; ++k)
    console.put_text_at(k + 9, 15, session.lines[static_cast<std::size_t>(k)]);
}

Next ask_question(Session& session, QuizCounts& counts, QuotationRecord& record, int total,
                  const record::IndexedItem* item) {
  Console& console = session.console;
  // Copied before draw_question_screen empties the record, since the spoken reading below still
  // needs the words.
  const std::string quotation = record.quotation;  // the screen takes it, to draw it once only
  draw_question_screen(session, counts, record);
  Question question{record, random_whole(session, 4), {}};
  question.item = item;
  // Counts the wrong names used so far and moves on only at positions without the speaker. With
  // the speaker at 3, A and B take other names 0 and 1, C the speaker and D other name 2.
  int other = 0;
  for (int position = 1; position <= 4; ++position)
    question.names[static_cast<std::size_t>(position - 1)] =
        position == question.position ? record.speaker
                                      : record.other_names[static_cast<std::size_t>(other++)];
  set_colours(console, plain_colours);
  for (int position = 1; position <= 4; ++position) write_choice(session, question, position);
  prepare_help_page(session, record);
  console.set_reading(
      join_spoken({"Question " + std::to_string(counts.asked + 1) + " of " + std::to_string(total),
                   spoken_score(counts), quotation, spoken_lettered(question.names)}));
  return answer_keys(session, counts, question, total);
}

}  // namespace

// Every way out of the loop leads to the score screen: all answered, no unused quotation left, or
// Esc. An empty list goes there directly and shows 0 per cent.
void run_quiz(Session& session, QuizCounts& counts, std::vector<QuotationRecord>& records) {
  const int total = static_cast<int>(records.size());
  const record::ItemIndex items = read_item_index(session, "quotation_quiz");
  while (counts.asked < total) {
    const int index = choose_quotation(session, records, true);
    if (index < 0) break;
    // Places in the items index count from 1, while index counts from 0.
    const record::IndexedItem* item = items.at(record::item_place(quotation_file_name, index + 1));
    if (ask_question(session, counts, records[static_cast<std::size_t>(index)], total, item) ==
        Next::score_screen)
      break;
  }
  show_score_screen(session, counts);
}

void show_score_screen(Session& session, const QuizCounts& counts) {
  Console& console = session.console;
  console.set_pages(0, 0);
  console.set_background(0);
  console.clear_screen();
  console.set_colour(0, session.config.text_background_colour());
  draw_box(session, 7, 17, 20, 64);
  set_reversed_text_colours(session);
  console.put_text_at(7, 35, "<< SCORE >>");
  console.put_text_at(20, 29, "<< ANY KEY TO CONTINUE >>");
  set_text_colours(session);
  console.put_text_at(9, 20, "Questions Attempted : " + number_text(counts.asked));
  console.put_text_at(12, 20, "Questions Correct : " + number_text(counts.correct));
  console.put_text_at(15, 20, "Percentage : " + number_text(counts.percentage()) + "%");
  // Both limits must hold, and the percentage is cut to a whole number: 16 of 20 gives 80 and
  // qualifies, 19 of 24 gives 79 and does not. Since asked cannot pass the number of records, a
  // file of fewer than 20 quotations earns no clue.
  if (counts.asked >= qualifying_asked && counts.percentage() >= qualifying_percentage) {
    console.put_text_at(18, 20, "Congratulations! You qualify for a clue.");
    wait_key(session);
    show_clue_section(session);
  } else {
    console.put_text_at(18, 20, "Sorry. No clue this time.");
    wait_key(session);
  }
}

}  // namespace tw::quotation_quiz
