/*
 * Checks how a printer's byte stream becomes pages of positioned text and then a PDF. The layout
 * tests call lay_out_printout directly and compare its runs and page counts. The PDF tests render
 * whole jobs to a file and read the text back with the external pdftotext tool, skipping that part
 * where it is not installed. The last test goes through FilePrinterSink, which makes the PDF when
 * a job ends.
 */
#include "host/print_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/errors.h"
#include "host/printer_sinks.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::read_file;

// The shell's "command -v" exits with 0 only when it finds the tool; its output is discarded.
bool have_pdftotext() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// The final "-" sends the extracted text to standard output, which is read through the pipe. The
// path is put in single quotes, so it may hold blanks but no single quote. If the pipe cannot be
// opened the result is empty.
std::string pdf_text(const fs::path& pdf) {
  const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
  std::string text;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// Lines and columns count from 0, and a run without styles needs only its position and text.
PrintedRun run(int line, int column, std::string text, bool underline = false,
               bool italic = false) {
  return PrintedRun{line, column, std::move(text), underline, italic};
}

// Neighbouring characters share a run until the style changes or the position jumps. Skipped bytes
// do not split one: in the unknown escapes case "*b3W" swallows the three bytes xyz, and A, B, C
// and D still form the single run "ABCD". A length beyond the end of the data swallows whatever is
// left.
TEST(LayOutPrintout, LinesColumnsAndPrinterCodes) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<PrintedRun> runs;  // of the first page
  };
  const std::vector<Case> cases = {
      {"CR LF is one line end", "AB\r\nC", {run(0, 0, "AB"), run(1, 0, "C")}},
      {"a lone CR ends the line too",
       "A\rB\r\r\nC",
       {run(0, 0, "A"), run(1, 0, "B"), run(3, 0, "C")}},
      {"a lone LF keeps the column", "AB\nC", {run(0, 0, "AB"), run(1, 2, "C")}},
      {"tab", "\tA", {run(0, 8, "A")}},
      {"backspace", "AB\bC", {run(0, 0, "AB"), run(0, 1, "C")}},
      {"other controls print nothing",
       "A\x01\x07"
       "B",
       {run(0, 0, "AB")}},
      {"code page 437 bytes kept", "\xB1\xC9", {run(0, 0, "\xB1\xC9")}},
      {"long line wraps", std::string(81, 'x'), {run(0, 0, std::string(80, 'x')), run(1, 0, "x")}},
      {"full line then line end",
       std::string(80, 'x') + "\r\nA",
       {run(0, 0, std::string(80, 'x')), run(1, 0, "A")}},
      {"Epson underline",
       "a\x1b-\x01u l\x1b-\x00z"s,
       {run(0, 0, "a"), run(0, 1, "u l", true), run(0, 4, "z")}},
      {"Epson underline in digits", "\x1b-1u\x1b-0z", {run(0, 0, "u", true), run(0, 1, "z")}},
      {"Epson italic",
       "\x1b"
       "4it\r\nstill\x1b"
       "5up",
       {run(0, 0, "it", false, true), run(1, 0, "still", false, true), run(1, 5, "up")}},
      {"PCL underline", "\x1b&dDu\x1b&d@z", {run(0, 0, "u", true), run(0, 1, "z")}},
      {"PCL italic", "\x1b(s1Si\x1b(s0Sz", {run(0, 0, "i", false, true), run(0, 1, "z")}},
      {"PCL combined escape", "\x1b(s1s3Bi", {run(0, 0, "i", false, true)}},
      {"both styles",
       "\x1b-\x01\x1b"
       "4b"s,
       {run(0, 0, "b", true, true)}},
      {"unknown escapes are skipped",
       "\x1b"
       "EA\x1b&k2GB\x1b(8UC\x1b*b3WxyzD",
       {run(0, 0, "ABCD")}},
      {"binary length past the end", "A\x1b*b999Wxyz", {run(0, 0, "A")}},
      {"cut-off escapes", "A\x1b", {run(0, 0, "A")}},
      {"cut-off Epson underline", "A\x1b-", {run(0, 0, "A")}},
      {"cut-off PCL group", "A\x1b&d", {run(0, 0, "A")}},
      {"cut-off PCL value", "A\x1b(s1", {run(0, 0, "A")}},
  };
  for (const Case& c : cases) {
    const std::vector<PrintedPage> pages = lay_out_printout(c.bytes);
    // The runs below are read from pages[0], so the page count has to be settled first.
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(pages[0].runs, c.runs) << c.what;
  }
}

TEST(LayOutPrintout, SheetBreaks) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t pages;
  };
  std::string full_sheet;
  for (int i = 0; i < preview_lines_per_page; ++i) full_sheet += "x\r\n";
  // An eject produces a new sheet only once something follows it: "A" and one form feed stay at
  // one page, while two form feeds before "B" leave a blank sheet between and make three. Even an
  // empty printout has one page.
  const std::vector<Case> cases = {
      {"nothing printed", "", 1},
      {"form feed",
       "A\x0c"
       "B",
       2},
      {"PCL eject", "A\x1b&l0HB", 2},
      {"PCL paper source is no eject", "A\x1b&l1HB", 1},
      {"final eject feeds no blank sheet", "A\x0c", 1},
      {"blank sheet between ejects",
       "A\x0c\x0c"
       "B",
       3},
      {"a full sheet runs onto the next", full_sheet + "y", 2},
  };
  for (const Case& c : cases) {
    const std::vector<PrintedPage> pages = lay_out_printout(c.bytes);
    EXPECT_EQ(pages.size(), c.pages) << c.what;
  }
  const std::vector<PrintedPage> pages = lay_out_printout(full_sheet + "y");
  // Every line of the full sheet holds a single x and so a single run, which makes the number of
  // runs the number of lines.
  EXPECT_EQ(pages[0].runs.size(), static_cast<std::size_t>(preview_lines_per_page));
  EXPECT_EQ(pages[1].runs, std::vector<PrintedRun>{run(0, 0, "y")});
  EXPECT_EQ(lay_out_printout("A\x0c"
                             "B")[1]
                .runs,
            std::vector<PrintedRun>{run(0, 0, "B")});
}

// Gives each test a fresh folder for its PDFs and removes it afterwards, also when the test was
// skipped.
struct PrintPreviewTest : ::testing::Test {
  fs::path dir;
  void SetUp() override { dir = testing::fresh_test_directory(); }
  void TearDown() override { fs::remove_all(dir); }
};

// A notes printout in the shape the printing routines send, with Epson codes.
const std::string epson_job =
    "\r\r            \x1b-\x01Versello Computer Programmes - TARNWICK\x1b-\x00\r\r"
    "                   \x1b-\x01SUMMARY OF CHAPTER 1\x1b-\x00     Page  1 \r\n\r\r"
    "       The river runs high in \x82t\x82 and the ranch waits.\r\n"
    "\x1b"
    "4         Words in italics for the careful reader.\r\n\x1b"
    "5"
    "\r                           %%%%%  THE END   %%%%%\x0c"s;

TEST_F(PrintPreviewTest, RendersTheTextOfAnEpsonJob) {
  const fs::path pdf = dir / "notes.pdf";
  render_print_preview(epson_job, pdf);
  ASSERT_TRUE(fs::exists(pdf));
  // The file signature is checked before the possible skip, so it is tested even without
  // pdftotext.
  EXPECT_EQ(read_file(pdf).substr(0, 5), "%PDF-");
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext not installed";
  const std::string text = pdf_text(pdf);
  for (const char* expected : {"Versello Computer Programmes - TARNWICK", "SUMMARY OF CHAPTER 1",
                               "Page", "\xC3\xA9t\xC3\xA9",  // code page 437 é as UTF-8
                               "Words in italics for the careful reader.", "THE END"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  // An escape byte in the text would mean that a printer code had been drawn as a character.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);  // no code shows up as text
}

TEST_F(PrintPreviewTest, LaserEjectsMakePages) {
  const fs::path pdf = dir / "laser.pdf";
  render_print_preview("\x1b&dDfirst\x1b&d@\x1b&l0H\x1b(s1Ssecond\x1b(s0S\x1b&l0H", pdf);
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext not installed";
  const std::string text = pdf_text(pdf);
  // pdftotext ends each page with a form feed, so a feed between the two words proves they are on
  // separate pages. A search that finds nothing gives npos, the largest value: a missing "first"
  // or feed therefore fails the comparisons below, and only "second" needs its own check.
  const std::size_t first = text.find("first"), feed = text.find('\x0c'),
                    second = text.find("second");
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, feed);
  EXPECT_LT(feed, second);
}

TEST_F(PrintPreviewTest, UnwritablePdfRaisesDeviceFault) {
  // The folders in this path do not exist and are not created, so the file cannot be opened.
  EXPECT_EQ(testing::error_code_of(
                [&] { render_print_preview("text", dir / "no" / "such" / "folder" / "x.pdf"); }),
            error_code::device_fault);
}

TEST_F(PrintPreviewTest, EveryFinishedJobFileGetsAPdfBesideIt) {
  // The sink gets write_preview_beside as the step to run on a finished job, so the PDF can be
  // expected only after end_job.
  FilePrinterSink sink(dir / "prints", write_preview_beside);
  sink.begin_job("notes");
  sink.write(epson_job);
  sink.end_job();
  // The PDF shares the job file's folder and name and differs only in its extension.
  fs::path pdf = sink.last_job_file();
  pdf.replace_extension(".pdf");
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  EXPECT_EQ(read_file(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(read_file(sink.last_job_file()), epson_job);  // the job file itself is untouched
}

}  // namespace
}  // namespace tw
