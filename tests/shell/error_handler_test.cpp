/*
 * Reports error codes to a session on a headless host and reads the resulting box back from the
 * console's text memory, characters and attributes alike. The report waits for a key, so the
 * fixture queues one in the host's script before each call; with an empty script the wait ends in
 * SessionEnded, which the last test relies on. Rows and columns count from 1.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "host/key_script.h"
#include "host/screen_dump.h"
#include "shell/error_handler.h"

namespace tw {
namespace {

// Counts the starts and ends of jobs and drops their text, which is enough to tell a new job from
// one carried on.
struct RecordingPrinter : PrinterSink {
  int jobs_begun = 0;
  int jobs_ended = 0;
  void begin_job(const std::string&) override { ++jobs_begun; }
  void write(std::string_view) override {}
  void end_job() override { ++jobs_ended; }
};

struct ErrorHandlerTest : ::testing::Test {
  // The console is built on the host and the session on the console, so this order of declaration
  // must stay; destruction then runs the other way round.
  HeadlessHost host;
  Console console{host, FileSystem(".")};
  Session session{console};

  // Columns start at 1 and string positions at 0, so column 18 is read from index 17.
  std::string text(int row, int column, std::size_t length) {
    return screen_row(console, row).substr(static_cast<std::size_t>(column - 1), length);
  }
  std::uint8_t attr(int row, int column) {
    // A text cell holds its character first and its attribute in the next byte, hence the + 1. The
    // leading 0 picks page 0.
    return console.video_memory()[text_cell_offset(0, row, column) + 1];
  }
  // Shows the box for `code` and leaves it on screen (one key ends the wait).
  void report(int code) {
    // The key has to be in the script before the call, because report_error does not return until
    // it has read one.
    host.append_script(parse_key_script("x"));
    report_error(session, code);
  }
};

struct BoxCase {
  int code;
  std::string row8, row9, row10;
};

TEST_F(ErrorHandlerTest, ShowsTheBoxForEveryCode) {
  // Set here so that the third line of the unexpected-error text can be seen to come from the
  // session.
  session.support_telephone = "01632 960 123";
  // An empty string stands for a blank row. The last four codes share the general text, with the
  // telephone number in its third line.
  const BoxCase cases[] = {
      {5, "Illegal Function Call", "This programme requires a CGA card or better.",
       "Try again on a colour-capable display."},
      {25, "Device fault.", "Check that printer is on and try again.", ""},
      {27, "Out of paper.", "Insert paper in printer and try again.", ""},
      {53, "File not found.", "Check you have correct disk inserted and that",
       "Drive/Directory are correct in SetUp option."},
      {64, "Bad file name.", "Use SETUP to check Drive/Directory option.", ""},
      {70, "Write protect error. The programme needs ", "to write to the disk. Please remove the",
       "write-protect tab, and try again."},
      {71, "Disk not ready.", "Check that the drive door is shut and try again.", ""},
      {75, "Path/File access error.", "Use SETUP to check Drive/Directory option.", ""},
      {76, "Path not found.", "Use SETUP to check Drive/Directory option.", ""},
      {62, "Unexpected error.", "If it persists, note the error number and call",
       "01632 960 123 for help."},
      {51, "Unexpected error.", "If it persists, note the error number and call",
       "01632 960 123 for help."},
      {61, "Unexpected error.", "If it persists, note the error number and call",
       "01632 960 123 for help."},
      {54, "Unexpected error.", "If it persists, note the error number and call",
       "01632 960 123 for help."},
  };
  for (const auto& c : cases) {
    report(c.code);
    const std::string code_line = "ERROR #  " + std::to_string(c.code) + " ";
    EXPECT_EQ(text(7, 30, code_line.size() + 1), code_line + " ") << c.code;
    const std::string* rows[] = {&c.row8, &c.row9, &c.row10};
    for (int i = 0; i < 3; ++i) {
      // The line at column 18, then blanks to the box's right side.
      const std::string& line = *rows[i];
      // 49 cells from column 18 end at column 66, just inside the right border at 67. Padding the
      // expected line with blanks catches any remains of a longer text.
      EXPECT_EQ(text(8 + i, 18, 49), line + std::string(49 - line.size(), ' ')) << c.code;
      EXPECT_EQ(text(8 + i, 14, 4), "\xBA   ") << c.code;
    }
    EXPECT_TRUE(host.script_used_up()) << c.code;  // the key was read
  }
}

// What a failing printer command said is shown below the box, in white; a long note takes the
// second row too and stops there.
TEST_F(ErrorHandlerTest, ShowsTheNoteBelowTheBox) {
  host.append_script(parse_key_script("x"));
  report_error(session, error_code::device_fault, "lp: printer not found");
  EXPECT_EQ(text(8, 18, 13), "Device fault.");
  EXPECT_EQ(text(14, 2, 22), "lp: printer not found ");
  EXPECT_EQ(attr(14, 2), 0x0F);
  host.append_script(parse_key_script("x"));
  // The 178 characters meet rows of 78: the first row takes every a, the second takes 78 of the
  // b's, and the remaining 22 are dropped, so row 16 stays blank.
  report_error(session, error_code::device_fault, std::string(78, 'a') + std::string(100, 'b'));
  EXPECT_EQ(text(14, 2, 78), std::string(78, 'a'));
  EXPECT_EQ(text(15, 2, 78), std::string(78, 'b'));
  EXPECT_EQ(text(16, 2, 78), std::string(78, ' '));
}

TEST_F(ErrorHandlerTest, DrawsTheBoxYellowOnRedOverABlankScreen) {
  // A colour pair and some old text are put down first, so that clearing and the colour left
  // outside the box can be checked afterwards.
  console.set_colour(3, 1);
  console.locate(20, 1);
  console.put_text("left over");
  report(53);
  EXPECT_EQ(text(7, 30, 12), "ERROR #  53 ");
  EXPECT_EQ(text(5, 14, 23), "\xC9" + std::string(22, '\xCD'));
  // The corner and its 22 line characters cover columns 14 to 36, so this text starts on the last
  // of them.
  EXPECT_EQ(text(5, 36, 9), "\xCD ERROR \xCD");
  EXPECT_EQ(text(5, 67, 1), "\xBB");
  EXPECT_EQ(text(12, 23, 40), "\xCD Press any key to return to Main Menu \xCD");
  EXPECT_EQ(text(12, 67, 1), "\xBC");
  // 0x4E is background 4, red, with foreground 14, yellow. The points sampled are two corners, the
  // code line and the message area.
  for (auto [row, column] : {std::pair{5, 14}, {7, 30}, {9, 40}, {12, 67}})
    EXPECT_EQ(attr(row, column), 0x4E) << row << "," << column;
  // Outside the box: cleared in the old foreground on background 0.
  EXPECT_EQ(text(20, 1, 9), "         ");
  EXPECT_EQ(attr(20, 1), 0x03);
  // This cell touches the left border at column 14 from outside, so a box drawn one column too
  // wide would fail here.
  EXPECT_EQ(attr(6, 13), 0x03);
  EXPECT_FALSE(console.display().cursor.visible);
}

TEST_F(ErrorHandlerTest, ReturnsFromGraphicsAndOtherPagesToTextPage0) {
  console.set_pages(2, 3);
  console.set_mode(ScreenMode::graphics320);
  console.pset(10, 10, 3);
  report(5);
  EXPECT_EQ(console.mode(), ScreenMode::text80);
  EXPECT_EQ(console.active_page(), 0);
  EXPECT_EQ(console.visual_page(), 0);
  EXPECT_EQ(text(8, 18, 21), "Illegal Function Call");
}

TEST_F(ErrorHandlerTest, AbandonsAPrinterJobInProgress) {
  auto printer = std::make_shared<RecordingPrinter>();
  console.printer().set_sink(printer);
  console.printer_write("half a page");
  ASSERT_TRUE(console.printer().in_job());
  report(27);
  EXPECT_FALSE(console.printer().in_job());
  // The abandoned job is still closed at the sink, and only once.
  EXPECT_EQ(printer->jobs_ended, 1);
  // The next printout is a job of its own.
  console.printer_write("again");
  // Had the old job stayed open, this text would have joined it and the count would still be 1.
  EXPECT_EQ(printer->jobs_begun, 2);
}

TEST_F(ErrorHandlerTest, WaitsForAKey) {
  // No key is queued, so the wait throws instead of returning. The box can be read afterwards
  // because it is drawn before the wait begins.
  EXPECT_THROW(report_error(session, 53), SessionEnded);
  EXPECT_EQ(text(8, 18, 15), "File not found.");
}

}  // namespace
}  // namespace tw
