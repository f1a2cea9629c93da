/*
 * Checks the printed quiz from the bank file to the finished sheets: a draw of twenty questions,
 * printed as a question sheet and then as an answer sheet in the same order. The layout and the
 * draw are tested on their own through lay_out_quiz_sheet and draw_quiz; other tests drive
 * print_quiz through its menu with scripted keys and look at the recorded jobs, the captured
 * screens or the error raised. Later tests swap the recording printer for sinks that write files
 * or run a command, to see what a whole run and a failed one leave behind.
 */
#include "printing/print_quiz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/program_settings.h"
#include "games/games_menu.h"
#include "host/print_preview.h"
#include "printing/print_quiz_bank.h"
#include "printing/print_quiz_sheet.h"
#include "printing_fixture.h"
#include "support/menu_keys.h"
#include "toolkit/items.h"

namespace tw {
namespace {

using namespace testing_printing;

// 70 characters: two lines at 60 columns.
const std::string long_question =
    "Which two men does Tobrik visit or fight on the ranch and in what way?";
// Also 70 characters, but its first line ends early: "in the" ends at character 56, and a blank
// and "bunk" would reach 61. The question above breaks at exactly 60.
const std::string long_answer =
    "Quarle at the forge on Saturday night, and Ferrit in the bunk house ok";

// The count is passed apart from the bank so that a test can write a file whose count is wrong or
// fractional. It goes through a float, which holds the counts used here exactly, 20.5 included.
std::string bank_text(double count, const std::vector<QuizQuestion>& bank) {
  std::string text = write_items({Item{static_cast<float>(count)}});
  for (const QuizQuestion& q : bank) text += write_items({Item{q.question}, Item{q.answer}});
  return text;
}

// Question i is "Question i?" and its answer "Answer i.", so a sheet shows which were drawn.
std::vector<QuizQuestion> numbered_bank(int n) {
  std::vector<QuizQuestion> bank;
  for (int i = 1; i <= n; ++i)
    bank.push_back({"Question " + std::to_string(i) + "?", "Answer " + std::to_string(i) + "."});
  return bank;
}

// A sheet as the rules lay it out: two empty lines, the underlined heading, the underline ended
// at the start of the next line and two line ends; each entry under its number right-aligned in
// six columns and ". ", its further lines after `indent` blanks, an empty line after it; the end
// line; the eject code and a line end.
struct ExpectedSheet {
  const Codes& codes;
  int heading_indent;
  std::string heading;
  int indent;

  // Each entry must hold at least one line, as the first is taken without a check. The number and
  // its ". " fill eight columns, so the text starts at column 9: entry 7 gets five blanks and "7.
  // ", entry 12 four blanks and "12. ".
  std::string operator()(const std::vector<std::vector<std::string>>& entries) const {
    std::string out = "\r\n\r\n" + std::string(heading_indent, ' ') + codes.underline_on + heading +
                      "\r\n" + codes.underline_off + "\r\n\r\n";
    int number = 0;
    for (const auto& lines : entries) {
      const std::string digits = std::to_string(++number);
      out += std::string(6 - digits.size(), ' ') + digits + ". " + padded(lines[0], 60) + "\r\n";
      for (std::size_t i = 1; i < lines.size(); ++i)
        out += std::string(indent, ' ') + padded(lines[i], 60) + "\r\n";
      out += "\r\n";
    }
    return out + std::string(27, ' ') + "*** THE END ***\r\n" + codes.page_eject + "\r\n";
  }
};

// Binary mode keeps the CRLF pairs and control codes as they were written. A file that cannot be
// opened gives an empty string and no error.
std::string read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Further lines of a question follow 9 blanks, which puts them one column to the right of the
// entry's text; those of an answer follow 11, three to the right. The result refers to the codes
// passed in, so it may be used only while they exist.
ExpectedSheet questions_of(const Codes& codes) {
  return {codes, 17, "TARNWICK - SHORT ANSWER QUIZ", 9};
}
ExpectedSheet answers_of(const Codes& codes) {
  return {codes, 15, "TARNWICK - SHORT ANSWER QUIZ ANSWERS", 11};
}

// The numbers of the "Question N?" entries of a printed question sheet, in print order.
std::vector<int> drawn_numbers(const std::string& sheet, const std::string& word) {
  std::vector<int> numbers;
  // The word may be "Question" or "Answer". stoi stops at the first character that is no digit, so
  // "Question 12?" yields 12. The search minds case, which keeps the capitals of the sheet's
  // heading out of the list; a match followed by anything but a number would make stoi throw.
  for (std::size_t at = sheet.find(word + " "); at != std::string::npos;
       at = sheet.find(word + " ", at + 1))
    numbers.push_back(std::stoi(sheet.substr(at + word.size() + 1)));
  return numbers;
}

struct PrintQuizTest : PrintingTest {
  PrintQuizTest() {
    session.config.text_foreground = 14;
    session.config.text_background = 1;
    session.config.menu_colour = 11;
  }
  void write_bank(const std::vector<QuizQuestion>& bank) {
    write_data_file("PRNTQUIZ.DTA", bank_text(static_cast<double>(bank.size()), bank));
  }
  // Runs print_quiz with `script`; it must return with the script used up.
  void run(const std::string& script) {
    keys(script);
    print_quiz(session);
    EXPECT_TRUE(host.script_used_up());
  }
};

// Menu keys: the bar starts on item 1 each time the menu shows.
const std::string print_item = "{Enter}";
// Item 3, two steps down from item 1.
const std::string games_menu_item = "{Down}{Down}{Enter}";
// Up from item 1 wraps round to item 4, the last.
const std::string main_menu_item = "{Up}{Enter}";

TEST_F(PrintQuizTest, SheetLayoutByteForByteForEachPrinterType) {
  // Entry 7 and entry 12 show the number columns; a 70-character entry takes two lines.
  std::vector<std::string> entries;
  for (int i = 1; i <= 12; ++i) entries.push_back("Entry " + std::to_string(i));
  entries[6] = long_question;
  entries[11] = long_answer;
  const std::vector<std::vector<std::string>> lines = {
      {"Entry 1"},
      {"Entry 2"},
      {"Entry 3"},
      {"Entry 4"},
      {"Entry 5"},
      {"Entry 6"},
      {"Which two men does Tobrik visit or fight on the ranch and in", "what way?"},
      {"Entry 8"},
      {"Entry 9"},
      {"Entry 10"},
      {"Entry 11"},
      {"Quarle at the forge on Saturday night, and Ferrit in the", "bunk house ok"}};
  ASSERT_EQ(long_question.size(), 70u);
  ASSERT_EQ(long_answer.size(), 70u);
  for (const Codes& codes : every_printer_type()) {
    SCOPED_TRACE(codes.printer_type);
    // The sheets are laid out with the program's own codes, while the expectation uses the
    // fixture's Codes, so a difference between the two shows up.
    const PrinterCodes sent_codes = printer_codes(codes.printer_type);
    const std::size_t first = printer->jobs().size();
    lay_out_quiz_sheet(entries, sent_codes, question_sheet).send(console, "quiz");
    lay_out_quiz_sheet(entries, sent_codes, answer_sheet).send(console, "quiz-answers");
    ASSERT_EQ(printer->jobs().size(), first + 2);
    const std::string& questions = printer->jobs()[first].bytes;
    const std::string& answers = printer->jobs()[first + 1].bytes;
    EXPECT_EQ(questions, questions_of(codes)(lines));
    EXPECT_EQ(answers, answers_of(codes)(lines));
    // The rules spelt out once more where a slip is easy to make.
    EXPECT_NE(questions.find("\r\n     7. Which two men"), std::string::npos);
    EXPECT_NE(questions.find("\r\n" + std::string(9, ' ') + "what way?"), std::string::npos);
    EXPECT_NE(questions.find("\r\n    12. Quarle"), std::string::npos);
    EXPECT_NE(answers.find("\r\n" + std::string(11, ' ') + "bunk house ok"), std::string::npos);
  }
}

TEST_F(PrintQuizTest, PrintsBothSheetsOfOneDrawForEachPrinterType) {
  write_bank(numbered_bank(20));
  for (const Codes& codes : every_printer_type()) {
    SCOPED_TRACE(codes.printer_type);
    session.config.printer_type = codes.printer_type;
    const std::size_t first = printer->jobs().size();
    run(print_item + "xx" + games_menu_item);
    ASSERT_EQ(printer->jobs().size(), first + 2);
    const auto& questions = printer->jobs()[first];
    const auto& answers = printer->jobs()[first + 1];
    EXPECT_EQ(questions.name, "Tarnwick - Short answer quiz");
    EXPECT_EQ(answers.name, "Tarnwick - Short answer quiz answers");
    EXPECT_TRUE(questions.finished);
    EXPECT_TRUE(answers.finished);

    // With n = 20 every question is used once; the answers follow the questions.
    const std::vector<int> drawn = drawn_numbers(questions.bytes, "Question");
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 20u);
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    // Twenty different whole numbers with smallest 1 and largest 20 must be all of 1 to 20.
    EXPECT_EQ(sorted.front(), 1);
    EXPECT_EQ(sorted.back(), 20);
    // The order differs from run to run, as the menu seeds from the clock; an even shuffle would
    // come out sorted once in 20! draws.
    EXPECT_NE(drawn, sorted) << "drawn in random order";
    // The answer sheet must repeat the draw and not make a new one, or its numbers would not match
    // the questions.
    EXPECT_EQ(drawn_numbers(answers.bytes, "Answer"), drawn);

    std::vector<std::vector<std::string>> question_lines, answer_lines;
    for (int n : drawn) {
      question_lines.push_back({"Question " + std::to_string(n) + "?"});
      answer_lines.push_back({"Answer " + std::to_string(n) + "."});
    }
    EXPECT_EQ(questions.bytes, questions_of(codes)(question_lines));
    EXPECT_EQ(answers.bytes, answers_of(codes)(answer_lines));
  }
}

TEST_F(PrintQuizTest, EachQuizDrawsTwentyDifferentQuestions) {
  struct Case {
    int bank_size;
    std::uint32_t seed;
  };
  // With 20 questions the draw must use the whole bank, with 21 it leaves one out, and 110 is the
  // largest bank; the two seeds there try different draws.
  for (const Case c : {Case{20, 1}, Case{21, 2}, Case{40, 3}, Case{110, 4}, Case{110, 5}}) {
    SCOPED_TRACE(std::to_string(c.bank_size) + " questions, seed " + std::to_string(c.seed));
    console.set_fixed_seed(c.seed);
    console.randomize();
    const std::vector<QuizQuestion> quiz = draw_quiz(console, numbered_bank(c.bank_size));
    ASSERT_EQ(quiz.size(), 20u);
    std::set<std::string> questions;
    // The number is cut out of the question: "Question " is 9 characters and the "?" one more, so
    // "Question 110?", 13 long, gives 3 characters from position 9, and the answer must be "Answer
    // 110.".
    for (const QuizQuestion& q : quiz) {
      questions.insert(q.question);
      // Each answer stays with its question.
      EXPECT_EQ(q.answer, "Answer " + q.question.substr(9, q.question.size() - 10) + ".");
    }
    EXPECT_EQ(questions.size(), 20u);
  }
}

TEST_F(PrintQuizTest, EachQuizOfARunDrawsAfresh) {
  // No fixed seed: the menu seeds the generator from the clock each time it shows.
  write_bank(numbered_bank(110));
  // The wait lets the clock move on before the menu shows a second time; with the same clock
  // reading at both showings the two quizzes could come out the same.
  run(print_item + "{wait 2}xx" + print_item + "xx" + games_menu_item);
  ASSERT_EQ(printer->jobs().size(), 4u);
  EXPECT_NE(drawn_numbers(printer->jobs()[0].bytes, "Question"),
            drawn_numbers(printer->jobs()[2].bytes, "Question"));
}

TEST_F(PrintQuizTest, BanksOutsideTwentyToOneHundredAndTenRaiseBeforeAnyPrinting) {
  struct Case {
    double count;
    int questions_in_file;
    int expected_error;
  };
  // Both ends of the range are tried with a neighbour outside it. In the last case the count
  // itself is allowed, and the error comes from reading a 23rd question where the file ends.
  const std::vector<Case> cases = {
      {19, 19, error_code::subscript_out_of_range},  // cannot give 20 different
      {0, 0, error_code::subscript_out_of_range},
      {-1, 0, error_code::subscript_out_of_range},
      {20, 20, testing::no_error},
      {20.5, 20, testing::no_error},  // a counting loop reads 20
      {110, 110, testing::no_error},
      {111, 111, error_code::subscript_out_of_range},  // past the lists
      {25, 22, error_code::input_past_end},            // fewer pairs than it says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    write_data_file("PRNTQUIZ.DTA", bank_text(c.count, numbered_bank(c.questions_in_file)));
    const std::size_t jobs = printer->jobs().size();
    // A refused bank gets the menu key alone: the error has to come without a confirmation being
    // answered.
    keys(c.expected_error == testing::no_error ? print_item + "xx" + games_menu_item : print_item);
    EXPECT_EQ(error_code_of([&] { print_quiz(session); }), c.expected_error);
    EXPECT_EQ(printer->jobs().size(), jobs + (c.expected_error == testing::no_error ? 2 : 0));
  }
}

TEST_F(PrintQuizTest, AMissingBankRaisesFileNotFound) {
  keys(print_item);
  EXPECT_EQ(error_code_of([&] { print_quiz(session); }), error_code::file_not_found);
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(PrintQuizTest, EscAtAConfirmationLeavesThePrintQuiz) {
  struct Case {
    std::string keys;
    std::vector<std::string> jobs_printed;
  };
  // Each sheet has its own confirmation, so Esc at the second cannot take back the questions,
  // which are a finished job by then.
  const std::vector<Case> cases = {
      {print_item + "{Esc}", {}},  // at the first: nothing printed
      // at the second: the questions, no answers
      {print_item + "x{Esc}", {"Tarnwick - Short answer quiz"}},
  };
  write_bank(numbered_bank(30));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::size_t first = printer->jobs().size();
    run(c.keys);  // returns at once: the print quiz menu is not shown again
    std::vector<std::string> names;
    for (std::size_t j = first; j < printer->jobs().size(); ++j) {
      names.push_back(printer->jobs()[j].name);
      EXPECT_TRUE(printer->jobs()[j].finished);
    }
    EXPECT_EQ(names, c.jobs_printed);
    EXPECT_FALSE(session.games.back_to_main);
  }
}

TEST_F(PrintQuizTest, EscAtTheAnswersReturnsToTheGamesMenu) {
  write_bank(numbered_bank(30));
  keys(testing::menu_keys_for("PRINT QUIZ") + print_item + "x{Esc}");
  // The script runs out while the games menu waits for a key, and the session ends with an
  // exception; the last screen captured is therefore the games menu.
  try {
    games_menu(session);
  } catch (const SessionEnded&) {
  }
  ASSERT_FALSE(screens_at_keys.empty());
  EXPECT_NE(text_of(screens_at_keys.back(), 2, 1, 80).find("QUIZZES AND GAMES MENU"),
            std::string::npos);
  ASSERT_EQ(printer->jobs().size(), 1u);
}

TEST_F(PrintQuizTest, MenuItemsReturnWithTheBackToMainFlag) {
  struct Case {
    std::string keys;
    bool back_to_main;
  };
  for (const Case& c : {Case{games_menu_item, false}, Case{main_menu_item, true}}) {
    SCOPED_TRACE(c.keys);
    session.games.back_to_main = false;
    run(c.keys);
    EXPECT_EQ(session.games.back_to_main, c.back_to_main);
    const std::string& menu = screens_at_keys.back();
    EXPECT_EQ(text_of(menu, 2, 32, 15), "PRINT QUIZ MENU");
    EXPECT_EQ(text_of(menu, 5, 27, 23), "PRINT SHORT ANSWER QUIZ");
    EXPECT_EQ(text_of(menu, 7, 27, 12), "INSTRUCTIONS");
    EXPECT_EQ(text_of(menu, 9, 27, 20), "RETURN TO GAMES MENU");
    EXPECT_EQ(text_of(menu, 11, 27, 19), "RETURN TO MAIN MENU");
  }
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(PrintQuizTest, InstructionsShowTheDeliveredFileAndThenTheMenuAgain) {
  const std::filesystem::path delivered = TARNWICK_DELIVERED_DIR;
  std::filesystem::copy_file(delivered / "data" / "PrntQuiz.INS", dir / "data" / "PrntQuiz.INS");
  std::filesystem::copy_file(delivered / "screen.pic", dir / "screen.pic");
  // The viewer shows its pages on pages 1 to 3: look at the visible one.
  bool instructions_shown = false;
  // A test that sets this hook has to fill screens_at_keys in it as well, or the last check below
  // would find no menu there.
  host.on_key_wanted = [&](Console& c) {
    std::string row;
    for (int column = 1; column <= 80; ++column)
      row.push_back(
          static_cast<char>(c.video_memory()[text_cell_offset(c.visual_page(), 5, column)]));
    instructions_shown =
        instructions_shown || row.find(" PRINTED QUIZ INSTRUCTIONS ") != std::string::npos;
    screens_at_keys.emplace_back(
        reinterpret_cast<const char*>(&c.video_memory()[text_cell_offset(0, 1, 1)]),
        text_cells_bytes);
  };
  run("{Down}{Enter}{Esc}" + games_menu_item);
  EXPECT_TRUE(instructions_shown);
  EXPECT_EQ(text_of(screens_at_keys.back(), 2, 32, 15), "PRINT QUIZ MENU");
}

TEST_F(PrintQuizTest, ScreensSetUpConfirmPrintAndAskForTheAnswers) {
  write_bank(numbered_bank(20));
  std::vector<std::string> screens_at_jobs;
  printer->on_job_begun = [&] {
    const auto& memory = console.video_memory();
    screens_at_jobs.emplace_back(reinterpret_cast<const char*>(memory.data()), text_cells_bytes);
  };
  run(print_item + "xx" + games_menu_item);
  ASSERT_EQ(screens_at_jobs.size(), 2u);
  // The screens at the two confirmations.
  auto screen_showing = [&](int row, const std::string& text) {
    for (const std::string& screen : screens_at_keys)
      if (text_of(screen, row, 12, static_cast<int>(text.size())) == text) return screen;
    ADD_FAILURE() << "no screen shows " << text;
    return std::string(text_cells_bytes, ' ');
  };
  const std::uint8_t text_colours = text_attribute(14, 1);
  const std::uint8_t reversed = text_attribute(1, 14);

  const std::string ask = screen_showing(10, "Just setting up Quiz....");
  // Two cells each at the top left and bottom right corners: the double-lined box spans rows 8 to
  // 18 and columns 10 to 69.
  EXPECT_EQ(text_of(ask, 8, 10, 2), "\xC9\xCD");
  EXPECT_EQ(text_of(ask, 18, 68, 2), "\xCD\xBC");
  EXPECT_EQ(text_of(ask, 10, 12, 24), "Just setting up Quiz....");
  EXPECT_EQ(attribute_of(ask, 10, 12), text_colours);
  EXPECT_EQ(text_of(ask, 12, 12, 56), "Current Printer is Epson. Please check that the printer ");
  EXPECT_EQ(text_of(ask, 13, 12, 27), "is turned on and has paper.");
  EXPECT_EQ(text_of(ask, 16, 12, 43), "Press any key when ready or <Esc> to cancel");
  EXPECT_EQ(attribute_of(ask, 16, 12), reversed);
  EXPECT_EQ(attribute_of(ask, 13, 12), text_colours);

  for (const std::string& printing : screens_at_jobs) {
    EXPECT_EQ(text_of(printing, 10, 12, 16), "Printing now....");
    EXPECT_EQ(attribute_of(printing, 10, 12), reversed);
    EXPECT_EQ(attribute_of(printing, 14, 40), reversed);  // the box is a reversed panel
    // Row 12 held "Current Printer is ", 19 characters; the printing panel has to blank it out.
    EXPECT_EQ(text_of(printing, 12, 12, 19), std::string(19, ' '));
  }

  const std::string answers = screen_showing(10, "Ready to print answers now....");
  // The 30 characters of the message are followed by 12 blanks in the same bar, so its last cell
  // is column 12 + 42 - 1 = 53, which must still be reversed.
  EXPECT_EQ(text_of(answers, 10, 12, 42), "Ready to print answers now....            ");
  EXPECT_EQ(attribute_of(answers, 10, 53), reversed);
  EXPECT_EQ(text_of(answers, 16, 12, 43), "Press any key when ready or <Esc> to cancel");
  EXPECT_EQ(attribute_of(answers, 16, 12), reversed);
}

TEST_F(PrintQuizTest, APrinterFaultAtEitherSheetRaisesItsError) {
  write_bank(numbered_bank(20));
  for (int code : {error_code::device_fault, error_code::out_of_paper}) {
    for (std::size_t failing_sheet : {0u, 1u}) {
      SCOPED_TRACE(std::to_string(code) + " at sheet " + std::to_string(failing_sheet));
      const std::size_t first = printer->jobs().size();
      // The hook runs before the new job is added to jobs(), so the count is the number recorded
      // earlier: first at the question sheet, first + 1 at the answers. Arming the fault here
      // makes it strike the first write of the chosen sheet.
      printer->on_job_begun = [&, code, failing_sheet] {
        if (printer->jobs().size() == first + failing_sheet) printer->fail_next_write(code);
      };
      keys(print_item + (failing_sheet == 0 ? "x" : "xx"));
      EXPECT_EQ(error_code_of([&] { print_quiz(session); }), code);
      // The hook refers to variables of this turn of the loop, so it must be gone before the turn
      // ends.
      printer->on_job_begun = nullptr;
      console.printer().abort_job();  // as the error handler does
      ASSERT_EQ(printer->jobs().size(), first + failing_sheet + 1);
      EXPECT_EQ(printer->jobs()[first].finished, failing_sheet == 1);  // questions whole
      EXPECT_TRUE(host.script_used_up());
    }
  }
}

// The names of the files in `folder`, sorted, with the time stamps cut off:
// "Tarnwick - Short answer quiz 2026-01-01 12-00.prn" is "Tarnwick - Short answer quiz.prn".
std::vector<std::string> print_files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string stem = entry.path().stem().string();
    // 17 characters: a blank, ten for the date, a blank and five for the time. A stem must be at
    // least that long, so the folder may hold nothing but stamped printouts.
    constexpr std::size_t stamp = std::string_view(" 2026-01-01 12-00").size();
    names.push_back(stem.substr(0, stem.size() - stamp) + entry.path().extension().string());
  }
  // directory_iterator gives no fixed order. After sorting, "quiz answers.pdf" stands before
  // "quiz.pdf", as a blank sorts before a dot; the expected lists follow that.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PrintQuizTest, EachSheetIsAPrintJobWithItsOwnPreview) {
  write_bank(numbered_bank(20));
  console.printer().set_sink(
      make_printer_sink({dir / "prints", "prints"}, std::nullopt, std::nullopt));
  run(print_item + "xx" + games_menu_item);
  EXPECT_EQ(
      print_files(dir / "prints"),
      (std::vector<std::string>{
          "Tarnwick - Short answer quiz answers.pdf", "Tarnwick - Short answer quiz answers.prn",
          "Tarnwick - Short answer quiz.pdf", "Tarnwick - Short answer quiz.prn"}));
  for (const auto& entry : std::filesystem::directory_iterator(dir / "prints")) {
    if (entry.path().extension() == ".prn") {
      // The sheet ends in an eject code, which must not count as the start of a second, empty
      // page.
      EXPECT_EQ(lay_out_printout(read_file_bytes(entry.path())).size(), 1u) << entry.path();
    }
  }
}

TEST_F(PrintQuizTest, AFaultLeavesNoHalfPrintedJobInThePrintFolder) {
  // The stream copy of a headless run fails at the answer sheet, after the print folder's job
  // has begun: the error handler's abort drops that job.
  write_bank(numbered_bank(20));
  const std::filesystem::path folder = dir / "prints";
  auto stream = std::make_shared<WatchingSink>();
  // One recorded job means the questions are through, so the fault hits the answer sheet.
  stream->on_job_begun = [&] {
    if (stream->jobs().size() == 1) stream->fail_next_write(error_code::out_of_paper);
  };
  console.printer().set_sink(
      std::make_shared<TeePrinterSink>(std::vector<std::shared_ptr<PrinterSink>>{
          std::make_shared<FilePrinterSink>(folder, write_preview_beside), stream}));
  keys(print_item + "xx");
  EXPECT_EQ(error_code_of([&] { print_quiz(session); }), error_code::out_of_paper);
  console.printer().abort_job();
  EXPECT_EQ(print_files(folder), (std::vector<std::string>{"Tarnwick - Short answer quiz.pdf",
                                                           "Tarnwick - Short answer quiz.prn"}));
}

TEST_F(PrintQuizTest, AFaultLeavesNoHalfPrintedJobForThePrinterCommand) {
  write_bank(numbered_bank(20));
  const std::filesystem::path received = dir / "received.prn";
  auto stream = std::make_shared<WatchingSink>();
  stream->on_job_begun = [&] {
    if (stream->jobs().size() == 1) stream->fail_next_write(error_code::device_fault);
  };
  // cat appends to one file, so whatever was sent of the answer sheet would show up behind the
  // questions in the comparison below.
  console.printer().set_sink(
      std::make_shared<TeePrinterSink>(std::vector<std::shared_ptr<PrinterSink>>{
          std::make_shared<CommandPrinterSink>("cat >> '" + received.string() + "'"), stream}));
  keys(print_item + "xx");
  EXPECT_EQ(error_code_of([&] { print_quiz(session); }), error_code::device_fault);
  console.printer().abort_job();
  // The command printed the question sheet whole and never saw any of the answers.
  ASSERT_EQ(stream->jobs().size(), 2u);
  EXPECT_EQ(read_file_bytes(received), stream->jobs()[0].bytes);
}

TEST_F(PrintQuizTest, TheDeliveredBankReadsAndEveryEntryFitsTheSheet) {
  const std::filesystem::path delivered =
      std::filesystem::path(TARNWICK_DELIVERED_DIR) / "data" / quiz_bank_file;
  std::filesystem::copy_file(delivered, dir / "data" / quiz_bank_file);
  const std::vector<QuizQuestion> bank = read_quiz_bank(session);
  // A draw needs only 20 questions, but the delivered bank is held to at least 80; 110 is the most
  // print_quiz accepts.
  EXPECT_GE(bank.size(), 80u);
  EXPECT_LE(bank.size(), 110u);
  for (const QuizQuestion& q : bank) {
    EXPECT_FALSE(q.question.empty());
    EXPECT_FALSE(q.answer.empty());
    EXPECT_LE(quiz_entry_lines(q.question).size(), 20u) << q.question;
    EXPECT_LE(quiz_entry_lines(q.answer).size(), 20u) << q.answer;
  }
}

}  // namespace
}  // namespace tw
