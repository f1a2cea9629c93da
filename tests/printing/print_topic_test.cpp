/*
 * Writes small topic files, prints them with scripted keys to a recording printer and checks the
 * bytes, the screens, the errors and the page breaks. In a topic file a line starting with "*" is
 * a sub-heading and one starting with "!" an italic paragraph. ExpectedTopic spells out the whole
 * printout of one fixed topic, while the page-break test lays the printed bytes out as pages again
 * and looks up where a text landed. A print that succeeds takes two keys, one to confirm and one
 * to leave the closing screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/print_preview.h"
#include "printing/print_notes.h"
#include "printing_fixture.h"

namespace tw {
namespace {

using namespace testing_printing;

// This text and the next two are exactly 60 characters long, so each fills one printed line and
// the places where a paragraph wraps are known.
const std::string question = "The question asks how the ranch shapes the lives of its crew";
const std::string places = "Plan your answer around three places: bunkhouse, barn, river";
const std::string loneliness = "Each place shows the loneliness of the men who work the land";
// At 70 characters it is wider than a paragraph line; the expected layout keeps it on a single
// line, since sub-headings are not wrapped.
const std::string long_sub_heading =
    "PART ONE: THE BUNKHOUSE, THE BARN AND THE RIVER BANK AS PLACES OF REST";

// The file gives the number of lines first and then each line in quotation marks. Nothing is
// escaped, so the texts must not contain a quotation mark.
std::string topic_file_text(const std::vector<std::string>& lines) {
  std::string text = std::to_string(lines.size()) + "\r\n";
  for (const auto& line : lines) text += "\"" + line + "\"\r\n";
  return text;
}

const std::vector<std::string> topic_lines = {
    "*THE QUESTION",
    "!" + question + " " + places + " Answer.",  // 130 characters
    "",
    "*" + long_sub_heading,
    loneliness + " in the end.",
};

// The printed layout of a topic, rule by rule.
struct ExpectedTopic {
  // A reference, so the Codes must live as long as this object.
  const Codes& codes;

  // Static because plain text lines need no printer codes, which lets a test use it without
  // choosing a printer type.
  static std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += "         " + padded(text, 60) + "\r\n";
    return out;
  }
  // The underline is switched off after the line end, so the off code stands at the start of the
  // next line.
  std::string sub_heading(const std::string& text) const {
    return "     " + codes.underline_on + text + "\r\n" + codes.underline_off;
  }
  // The "!" and "*" marks are not printed. The italic codes enclose the paragraph's three lines,
  // and the empty line prints as 60 blanks after its indent. Unlike a quiz sheet, the printout
  // ends with the eject code and no line end.
  std::string all() const {
    return "\r\n" + std::string(12, ' ') +
           "VERSELLO - COMPUTER PROGRAMMES FOR LITERATURE STUDY\r\n" + "\r\n\r\n" +
           std::string(23, ' ') + "TARNWICK - EXAM TOPIC\r\n" + "\r\n\r\n" +
           sub_heading("THE QUESTION") + codes.italic_on + lines({question, places, "Answer."}) +
           codes.italic_off + lines({""}) + sub_heading(long_sub_heading) +
           lines({loneliness, "in the end."}) + "\r\n\r\n\r\n" + std::string(27, ' ') +
           "*** THE END ***\r\n" + codes.page_eject;
  }
};

struct PrintTopicTest : PrintingTest {
  void print(const std::string& script) {
    keys(script);
    print_topic(session, "TOPIC1.NTS");
    EXPECT_TRUE(host.script_used_up());
  }
};

TEST_F(PrintTopicTest, PrintsHeadingSubHeadingsAndParagraphsForEachPrinterType) {
  // The mark, two texts of 60, two blanks and the 7 characters of "Answer." make 130.
  ASSERT_EQ(topic_lines[1].size(), 130u);
  write_data_file("TOPIC1.NTS", topic_file_text(topic_lines));
  for (const Codes& codes : every_printer_type()) {
    SCOPED_TRACE(codes.printer_type);
    session.config.printer_type = codes.printer_type;
    const std::size_t job = printer->jobs().size();
    // The x confirms the printing and Enter leaves the "Finished Printing" screen.
    print("x{Enter}");
    ASSERT_EQ(printer->jobs().size(), job + 1);
    EXPECT_EQ(printer->jobs()[job].name, "Tarnwick - TOPIC 1");
    EXPECT_TRUE(printer->jobs()[job].finished);
    EXPECT_EQ(printer->jobs()[job].bytes, ExpectedTopic{codes}.all());
  }
}

TEST_F(PrintTopicTest, ScreensNameTheTopicAndReturnToTheNotesMenu) {
  write_data_file("TOPIC1.NTS", topic_file_text(topic_lines));
  print("x{Enter}");
  // One screen for each key wanted: the confirmation and then the closing message.
  ASSERT_EQ(screens_at_keys.size(), 2u);
  const std::string& ask = screens_at_keys[0];
  EXPECT_EQ(text_of(ask, 3, 20, 41), " Versello Computer Programmes - TARNWICK ");
  EXPECT_EQ(text_of(ask, 6, 12, 30), "\xDA\xB4PRINTING EXAM TOPICS/PLANS\xC3\xC4");
  EXPECT_EQ(text_of(ask, 8, 14, 8), "TOPIC 1 ");
  EXPECT_EQ(text_of(ask, 10, 14, 47), "Current Printer is Epson. Please check that the");
  EXPECT_EQ(text_of(ask, 13, 14, 43), "Press any key when ready or <Esc> to cancel");
  const std::string& done = screens_at_keys[1];
  EXPECT_EQ(text_of(done, 18, 58, 1), "\xD9");
  EXPECT_EQ(text_of(done, 15, 25, 17), "Finished Printing");
  EXPECT_EQ(text_of(done, 16, 25, 31), "Any key to Return to Notes Menu");
  EXPECT_EQ(attribute_of(done, 16, 25), text_attribute(15, 5));
}

TEST_F(PrintTopicTest, EscAtTheConfirmationPrintsNothing) {
  write_data_file("TOPIC1.NTS", topic_file_text(topic_lines));
  print("{Esc}");
  // Not even an empty job may be begun when the printing is cancelled.
  EXPECT_TRUE(printer->jobs().empty());
}

TEST_F(PrintTopicTest, FaultsRaiseTheirErrors) {
  struct Case {
    std::string file;  // empty: no topic file
    int printer_fault;
    int expected_error;
  };
  const std::string good = topic_file_text(topic_lines);
  // 51 lines are one more than a topic may have, and 60 * 21 letters without a blank make 21
  // printed lines, one more than a paragraph may have.
  const std::vector<Case> cases = {
      {good, error_code::device_fault, error_code::device_fault},
      {good, error_code::out_of_paper, error_code::out_of_paper},
      {"", 0, error_code::file_not_found},
      {topic_file_text(std::vector<std::string>(51, "A line.")), 0,
       error_code::subscript_out_of_range},
      {"-1\r\n", 0, error_code::subscript_out_of_range},
      {topic_file_text({std::string(60 * 21, 'x')}), 0, error_code::subscript_out_of_range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_error);
    // Clears the file of the pass before, without which the case of the missing file would find
    // one.
    std::filesystem::remove(dir / "data" / "TOPIC1.NTS");
    if (!c.file.empty()) write_data_file("TOPIC1.NTS", c.file);
    // The fault is armed before the call and strikes at the first write of the job.
    if (c.printer_fault != 0) printer->fail_next_write(c.printer_fault);
    const std::size_t jobs = printer->jobs().size();
    keys("x");
    EXPECT_EQ(error_code_of([&] { print_topic(session, "TOPIC1.NTS"); }), c.expected_error);
    // Only a printer fault leaves a job begun, for the error handler to abort.
    EXPECT_EQ(printer->jobs().size(), jobs + (c.printer_fault != 0 ? 1 : 0));
    console.printer().abort_job();
  }
}

// The largest topic accepted; the test above shows 51 lines refused.
TEST_F(PrintTopicTest, FiftyLinesPrint) {
  write_data_file("TOPIC1.NTS", topic_file_text(std::vector<std::string>(50, "A line.")));
  print("x{Enter}");
  ASSERT_EQ(printer->jobs().size(), 1u);
  EXPECT_NE(printer->jobs()[0].bytes.find(ExpectedTopic::lines({"A line."}) + "\r\n\r\n\r\n"),
            std::string::npos);
}

// A paragraph of `count` printed lines: each word of 59 letters fills a line of 60 columns.
std::string paragraph_of_lines(int count, char letter = 'x') {
  std::string text;
  // Two words of 59 letters and a blank need 119 columns, so no two share a line. A letter of its
  // own lets a test tell one paragraph from another.
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string(59, letter);
  return text;
}

// Where a printed text lands: its sheet and its line from the top.
struct Landing {
  std::size_t page = 0;
  int line = 0;
};

// Gives the first run that contains the text, so a text looked for must be found nowhere earlier
// in the printout.
Landing where_printed(const std::vector<PrintedPage>& pages, const std::string& text) {
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const PrintedRun& run : pages[p].runs)
      if (run.text.find(text) != std::string::npos) return {p, run.line};
  ADD_FAILURE() << "not printed: " << text;
  return {};
}

TEST_F(PrintTopicTest, ASubHeadingStaysOnThePageOfItsParagraph) {
  // The heading block takes 7 lines, so `filler` lines of text leave the sub-heading at line
  // 7 + filler of the 64 lines of the first page.
  struct Case {
    int filler;
    std::string after_heading;  // the line after the sub-heading
    bool heading_on_second_page;
  };
  const std::vector<Case> cases = {
      {54, paragraph_of_lines(2) + " Closing words.", true},  // heading + 3 lines from line 61
      {54, paragraph_of_lines(2), false},                     // heading + 2 lines fill the page
      {55, "!" + paragraph_of_lines(2), true},                // an italic paragraph is held too
      {56, "*NEXT SUB-HEADING", true},  // two sub-headings stay with the paragraph below them
      {54, "*NEXT SUB-HEADING", false},
      {0, paragraph_of_lines(20), false},
  };
  for (const Codes& codes : every_printer_type()) {
    session.config.printer_type = codes.printer_type;
    for (const Case& c : cases) {
      SCOPED_TRACE(codes.printer_type + " after " + std::to_string(c.filler) + " lines");
      std::vector<std::string> lines;
      // A paragraph may have at most 20 printed lines, so the filler is split: 54 becomes 20, 20
      // and 14. Its letter f keeps it apart from the x paragraphs searched for below.
      for (int left = c.filler; left > 0; left -= 20)
        lines.push_back(paragraph_of_lines(std::min(left, 20), 'f'));
      lines.push_back("*THE HEADING");
      lines.push_back(c.after_heading);
      // Gives a second sub-heading a paragraph of its own to stay with.
      lines.push_back("Last words.");
      write_data_file("TOPIC1.NTS", topic_file_text(lines));
      const std::size_t job = printer->jobs().size();
      print("x{Enter}");
      ASSERT_EQ(printer->jobs().size(), job + 1);
      const std::vector<PrintedPage> pages = lay_out_printout(printer->jobs()[job].bytes);
      const Landing heading = where_printed(pages, "THE HEADING");
      EXPECT_EQ(heading.page, c.heading_on_second_page ? 1u : 0u);
      EXPECT_EQ(heading.line, c.heading_on_second_page ? 0 : 7 + c.filler);
      // The line below the sub-heading, past its "!", "*" or first letter.
      const Landing below = where_printed(pages, c.after_heading.substr(1, 16));
      // The 16 characters searched for are all of "NEXT SUB-HEADING" without its mark, or 16
      // letters x, which the filler does not contain.
      EXPECT_EQ(below.page, heading.page);
      EXPECT_EQ(below.line, heading.line + 1);
    }
  }
}

}  // namespace
}  // namespace tw
