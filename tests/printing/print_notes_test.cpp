/*
 * Checks what print_notes sends to the printer, shows on the screen and raises as errors. A test
 * writes a small notes file, queues keys, calls print_notes and compares the jobs recorded by the
 * fixture's printer with a printout that ExpectedNotes builds from the printer's codes. The
 * expected layout is spelt out here apart from the printing code, so a change of layout has to be
 * made in both. Recorded jobs and captured screens pile up over the whole of a test, so tests that
 * print several times in a loop count from the jobs already there.
 */
#include "printing/print_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_settings.h"
#include "printing_fixture.h"

namespace tw {
namespace {

using namespace testing_printing;

using Pages = std::vector<std::vector<std::string>>;

const std::string title = "SUMMARY OF CHAPTER 1";
const std::string heading = "Versello Computer Programmes - TARNWICK";
// Exactly 64 characters, the full width of an item line, so a word added after it must go to a
// second line.
const std::string wide_line = "The story opens on a dusty road where the two ranch hands stop a";
// 62 characters, which the two blanks in front of an italic line bring to the full 64.
const std::string italic_line = "Dorran keeps the dream of a small farm alive in each long year";

std::string notes_file_text(const Pages& pages) {
  std::string text = std::to_string(pages.size()) + "\r\n";
  for (const auto& page : pages) {
    text += std::to_string(page.size()) + "\r\n";
    for (const auto& item : page) text += "\"" + item + "\"\r\n";
  }
  return text;
}

// The printed layout of a notes file, rule by rule.
struct ExpectedNotes {
  const Codes& codes;

  // The number counts printed sheets, not pages of the notes file: the fourth notes page comes
  // under page 2.
  std::string page_header(int page) const {
    return "\r\n\r\n" + std::string(20, ' ') + codes.underline_on + heading + codes.underline_off +
           "\r\n\r\n" + std::string(30, ' ') + codes.underline_on + title + codes.underline_off +
           "     Page  " + std::to_string(page) + " \r\n" + "\r\n\r\n";
  }
  // A plain item: each line after seven blanks, padded to 64 columns.
  std::string item(const std::vector<std::string>& lines) const {
    std::string out;
    for (const auto& line : lines) out += "       " + padded(line, 64) + "\r\n";
    // The italic-off code closes a plain item too, although nothing turned italics on for it.
    return out + codes.italic_off;
  }
  // A "*" item, in italics; its lines are given with the two blanks they start with.
  std::string italic_item(const std::vector<std::string>& lines) const {
    std::string out = codes.italic_on;
    for (const auto& line : lines) out += "       " + padded(line, 64) + "\r\n";
    return out + codes.italic_off;
  }
  std::string separator() const {
    return "\r\n\r\n" + std::string(28, ' ') + std::string(18, '%') + "\r\n\r\n";
  }
  // The ending after the last page's items. A printout that stops at an empty item, or has no
  // pages, lacks the first line end, so those tests spell the banner out themselves.
  std::string end() const {
    return "\r\n" + std::string(27, ' ') + "%%%%%  THE END   %%%%%" + codes.page_eject;
  }
};

struct PrintNotesTest : PrintingTest {
  void write_notes(const Pages& pages) { write_data_file("TEST.NTS", notes_file_text(pages)); }
  // Keys left over fail the test, so a script also proves how many keys print_notes asked for: two
  // for a whole printout, one when Esc cancels it.
  void print(const std::string& script) {
    keys(script);
    print_notes(session, "DATA\\TEST.NTS", title);
    EXPECT_TRUE(host.script_used_up());
  }
};

// Each item tries one case: an italic heading on one line, a plain item that wraps after exactly
// 64 characters, an italic item that wraps after 2 + 62, and a short plain item that must come out
// with italics off again.
const Pages one_page = {{
    "*THE OPENING",
    wide_line + " while beside the river.",
    "*" + italic_line + " Every season.",
    "A short item.",
}};

TEST_F(PrintNotesTest, OnePagePrintsHeaderItemsAndBannerForEachPrinterType) {
  write_notes(one_page);
  for (const Codes& codes : every_printer_type()) {
    SCOPED_TRACE(codes.printer_type);
    session.config.printer_type = codes.printer_type;
    const std::size_t job = printer->jobs().size();
    print("x{Enter}");
    const ExpectedNotes expected{codes};
    ASSERT_EQ(printer->jobs().size(), job + 1);
    EXPECT_EQ(printer->jobs()[job].name, title);
    EXPECT_TRUE(printer->jobs()[job].finished);
    EXPECT_EQ(printer->jobs()[job].bytes,
              expected.page_header(1) + expected.italic_item({"  THE OPENING"}) +
                  expected.item({wide_line, "while beside the river."}) +
                  expected.italic_item({"  " + italic_line, "  Every season."}) +
                  expected.item({"A short item."}) + expected.end());
  }
}

TEST_F(PrintNotesTest, FourPagesPutThreeToASheetAndStartTheFourthOnANewSheet) {
  // These pages are far too short to fill a sheet, so the break after the third comes from the
  // count of pages and not from the lines used.
  write_notes({{"Notes page 1"},
               {"Notes page 2", "*A heading of page 2"},
               {"Notes page 3"},
               {"Notes page 4", wide_line + " and more."}});
  for (const Codes& codes : every_printer_type()) {
    SCOPED_TRACE(codes.printer_type);
    session.config.printer_type = codes.printer_type;
    const std::size_t job = printer->jobs().size();
    print("x{Enter}");
    const ExpectedNotes expected{codes};
    ASSERT_EQ(printer->jobs().size(), job + 1);
    EXPECT_EQ(printer->jobs()[job].bytes,
              expected.page_header(1) + expected.item({"Notes page 1"}) + expected.separator() +
                  expected.item({"Notes page 2"}) +
                  expected.italic_item({"  A heading of page 2"}) + expected.separator() +
                  expected.item({"Notes page 3"}) + expected.separator() + codes.page_eject +
                  expected.page_header(2) + expected.item({"Notes page 4"}) +
                  expected.item({wide_line, "and more."}) + expected.end());
  }
}

TEST_F(PrintNotesTest, PagesWithoutItemsPrintOnlyTheirSeparators) {
  write_notes({{"First"}, {}, {"Third"}});
  print("x{Enter}");
  const ExpectedNotes expected{every_printer_type()[0]};
  EXPECT_EQ(printer->all_bytes(), expected.page_header(1) + expected.item({"First"}) +
                                      expected.separator() + expected.separator() +
                                      expected.item({"Third"}) + expected.end());
}

TEST_F(PrintNotesTest, AFileOfNoPagesPrintsTheHeaderAndBanner) {
  write_notes({});
  print("x{Enter}");
  const ExpectedNotes expected{every_printer_type()[0]};
  EXPECT_EQ(printer->all_bytes(),
            expected.page_header(1) + std::string(27, ' ') + "%%%%%  THE END   %%%%%\x0C");
}

TEST_F(PrintNotesTest, AnEmptyItemEndsThePrintout) {
  // Written by hand to put the empty item between two others. It acts as an end mark: "After" is
  // not printed, though the count says three items, and the banner follows "Before" at once.
  write_data_file("TEST.NTS", "1\r\n3\r\n\"Before\"\r\n\"\"\r\n\"After\"\r\n");
  print("x{Enter}");
  const ExpectedNotes expected{every_printer_type()[0]};
  EXPECT_EQ(printer->all_bytes(), expected.page_header(1) + expected.item({"Before"}) +
                                      std::string(27, ' ') + "%%%%%  THE END   %%%%%\x0C");
}

TEST_F(PrintNotesTest, EscAtTheConfirmationPrintsNothing) {
  write_notes(one_page);
  print("{Esc}");
  EXPECT_TRUE(printer->jobs().empty());
  EXPECT_EQ(screens_at_keys.size(), 1u);
}

TEST_F(PrintNotesTest, ScreensAskConfirmShowPrintingAndFinish) {
  write_notes(one_page);
  std::string screen_while_printing;
  // The screen is copied the moment the job begins, because the finished window later covers the
  // same cells: row 13, column 23 holds the P of PRINTING NOW here and the window's corner
  // afterwards.
  printer->on_job_begun = [&] {
    const auto& memory = console.video_memory();
    screen_while_printing.assign(reinterpret_cast<const char*>(memory.data()), text_cells_bytes);
  };
  print("x{Enter}");
  ASSERT_EQ(screens_at_keys.size(), 2u);

  const std::string& ask = screens_at_keys[0];
  EXPECT_EQ(text_of(ask, 1, 1, 3), "\xB1\xB1\xB1");
  EXPECT_EQ(attribute_of(ask, 25, 80), text_attribute(7, 1));
  EXPECT_EQ(text_of(ask, 3, 20, 41), " " + heading + " ");
  EXPECT_EQ(attribute_of(ask, 3, 21), text_attribute(15, 1));
  EXPECT_EQ(text_of(ask, 6, 12, 18), "\xDA\xB4PRINTING NOTES\xC3\xC4");
  EXPECT_EQ(text_of(ask, 8, 14, 27), "Topic: " + title);
  EXPECT_EQ(attribute_of(ask, 8, 14), text_attribute(1, 2));
  EXPECT_EQ(text_of(ask, 10, 14, 47), "Current Printer is Epson. Please check that the");
  EXPECT_EQ(text_of(ask, 11, 14, 35), "printer is turned on and has paper.");
  EXPECT_EQ(text_of(ask, 13, 14, 43), "Press any key when ready or <Esc> to cancel");
  EXPECT_EQ(attribute_of(ask, 15, 70), text_attribute(7, 0));  // darkened shadow

  EXPECT_EQ(text_of(screen_while_printing, 13, 23, 12), "PRINTING NOW");
  EXPECT_EQ(attribute_of(screen_while_printing, 13, 23), text_attribute(31, 1));
  EXPECT_EQ(text_of(screen_while_printing, 11, 20, 2), "\xDA\xC4");

  const std::string& done = screens_at_keys[1];
  // The window's two corners: it spans rows 13 to 18 and columns 23 to 62.
  EXPECT_EQ(text_of(done, 13, 23, 1), "\xDA");
  EXPECT_EQ(text_of(done, 18, 62, 1), "\xD9");
  EXPECT_EQ(text_of(done, 15, 25, 17), "Finished Printing");
  EXPECT_EQ(text_of(done, 16, 25, 35), "Any key to Return to the last Menu.");
  EXPECT_EQ(attribute_of(done, 15, 25), text_attribute(15, 5));
}

namespace fs = std::filesystem;

// Below the finished window, on a row the printing screens leave to the pattern, the user learns
// where the printout went: the PDF in the home's prints folder, or the printer command.
TEST_F(PrintNotesTest, TheFinishedScreenSaysWhereThePrintoutWent) {
  write_notes(one_page);
  // Expected content of a full row of 80 cells. A text of 24 characters starts at column (80 - 24)
  // / 2 + 1 = 29, with 28 pattern cells on each side; an odd length leaves the extra cell on the
  // right.
  const auto centred = [](const std::string& text) {
    const int column = (80 - static_cast<int>(text.size())) / 2 + 1;
    return std::string(column - 1, '\xB1') + text +
           std::string(80 - (column - 1) - text.size(), '\xB1');
  };

  console.printer().set_sink(
      make_printer_sink({dir / "prints", "prints"}, std::nullopt, std::nullopt));
  print("x{Enter}");
  fs::path pdf;
  for (const auto& entry : fs::directory_iterator(dir / "prints"))
    if (entry.path().extension() == ".pdf") pdf = entry.path();
  ASSERT_FALSE(pdf.empty());
  // rfind from position 0 tests for a prefix. The 20 begins the year of the time stamp, the rest
  // of which depends on the clock.
  EXPECT_EQ(pdf.stem().string().rfind("Tarnwick - " + title + " 20", 0), 0u) << pdf;
  const std::string saved = " Saved in prints/" + pdf.filename().string() + " ";
  EXPECT_EQ(text_of(screens_at_keys.back(), 21, 1, 80), centred(saved));
  EXPECT_EQ(attribute_of(screens_at_keys.back(), 21, 41), text_attribute(15, 1));
  // The PDF's own title is the printout's.
  EXPECT_NE(testing::read_file(pdf).find("/Title (" + title + ")"), std::string::npos);

  console.printer().set_sink(
      make_printer_sink({dir / "prints", "prints"}, "cat >/dev/null", std::nullopt));
  print("x{Enter}");
  EXPECT_EQ(text_of(screens_at_keys.back(), 21, 1, 80), centred(" Sent to cat >/dev/null "));

  // A printer that cannot tell leaves the row to the pattern.
  console.printer().set_sink(printer);
  print("x{Enter}");
  EXPECT_EQ(text_of(screens_at_keys.back(), 21, 1, 80), std::string(80, '\xB1'));
}

TEST_F(PrintNotesTest, APrinterFaultRaisesItsErrorAndLeavesTheJobForTheHandler) {
  write_notes(one_page);
  for (int code : {error_code::device_fault, error_code::out_of_paper}) {
    SCOPED_TRACE(code);
    printer->fail_next_write(code);
    // The fault comes after the confirmation, so one key is enough: the finished window is not
    // reached.
    keys("x");
    EXPECT_EQ(error_code_of([&] { print_notes(session, "DATA\\TEST.NTS", title); }), code);
    // The job is still open when the error leaves print_notes. Closing it is the caller's task,
    // and without the abort below the next turn would start with a job in progress.
    EXPECT_TRUE(console.printer().in_job());
    console.printer().abort_job();
  }
}

TEST_F(PrintNotesTest, AMissingFileRaisesBeforeAnyJobBegins) {
  keys("x");
  EXPECT_EQ(error_code_of([&] { print_notes(session, "DATA\\NONE.NTS", title); }),
            error_code::file_not_found);
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(PrintNotesTest, FilesOverTheBufferRaiseBeforeAnythingIsPrinted) {
  struct Case {
    int pages;
    int items_per_page;
    int expected_error;
  };
  // An entry is an item or a page break, with one break for each page, and 199 entries fit: 198 +
  // 1 = 199 passes, 190 + 10 = 200 does not. 21 pages of one item make only 42 entries, so that
  // case fails on the separate limit of 20 pages.
  const std::vector<Case> cases = {
      {20, 1, no_error},                            // 40 entries, the most pages
      {21, 1, error_code::subscript_out_of_range},  // one page too many
      {1, 198, no_error},                           // 198 items and a break: full
      {1, 199, error_code::subscript_out_of_range},
      {9, 21, no_error},                             // 189 items and 9 breaks
      {10, 19, error_code::subscript_out_of_range},  // 190 items and 10 breaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + " pages of " + std::to_string(c.items_per_page));
    write_notes(Pages(static_cast<std::size_t>(c.pages),
                      std::vector<std::string>(static_cast<std::size_t>(c.items_per_page), "x")));
    const std::size_t jobs = printer->jobs().size();
    keys(c.expected_error == no_error ? "x{Enter}" : "x");
    EXPECT_EQ(error_code_of([&] { print_notes(session, "DATA\\TEST.NTS", title); }),
              c.expected_error);
    EXPECT_EQ(printer->jobs().size(), jobs + (c.expected_error == no_error ? 1 : 0));
  }
}

TEST_F(PrintNotesTest, NegativeCountsRaise) {
  // The first file has a negative page count, the second a negative item count for its one page.
  // Neither may be taken for an empty file, which would print a header and banner.
  for (const std::string& file : {"-1\r\n"s, "1\r\n-2\r\n"s}) {
    write_data_file("TEST.NTS", file);
    keys("x");
    EXPECT_EQ(error_code_of([&] { print_notes(session, "DATA\\TEST.NTS", title); }),
              error_code::subscript_out_of_range);
  }
  EXPECT_TRUE(printer->jobs().empty());
}

// The word and its two blanks need 65 columns where a line has 64, and the word is not cut in two
// to make it fit.
TEST_F(PrintNotesTest, AnItalicWordTooWideForTheLineRaisesBeforePrinting) {
  // After the two blanks put before each split, a word of 63 letters never fits.
  write_notes({{"*" + std::string(63, 'w')}});
  keys("x");
  EXPECT_EQ(error_code_of([&] { print_notes(session, "DATA\\TEST.NTS", title); }),
            error_code::subscript_out_of_range);
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(PrintNotesTest, InstallPrintingMakesTheViewerAndTheTopicsMenuPrint) {
  using NotesRoutine = void (*)(Session&, const std::string&, const std::string&);
  using TopicRoutine = void (*)(Session&, const std::string&);
  install_printing(session);
  // target returns null unless the std::function holds exactly this pointer type, so the routines
  // must be installed directly: a lambda that calls print_notes would fail here.
  ASSERT_NE(session.services.print_notes.target<NotesRoutine>(), nullptr);
  EXPECT_EQ(*session.services.print_notes.target<NotesRoutine>(), &print_notes);
  ASSERT_NE(session.services.print_topic.target<TopicRoutine>(), nullptr);
  EXPECT_EQ(*session.services.print_topic.target<TopicRoutine>(), &print_topic);
}

}  // namespace
}  // namespace tw
