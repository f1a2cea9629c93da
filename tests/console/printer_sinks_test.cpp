/*
 * Checks where printed bytes end up: in a file for each job, in a command's input, in one file for
 * the whole run, or in memory for tests. A job goes through begin_job, write and end_job, called
 * on the sink directly or by a PrinterPort, which opens a job itself when bytes arrive without
 * one. Failures come out as a RuntimeError, whose code and, for commands, note are compared. A
 * fixed clock makes the names of print files predictable.
 */
#include "host/printer_sinks.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/printer.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::error_code_of;
using testing::no_error;
using testing::read_file;

// 20 December 2026, 19:30:12 local time.
std::chrono::system_clock::time_point fixed_time() {
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so 11 is December.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 20;
  local.tm_hour = 19;
  local.tm_min = 30;
  local.tm_sec = 12;
  // A negative value lets mktime find out whether summer time applies, so the clock reads 19:30 in
  // whatever zone the test runs.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

struct PrinterSinkTest : ::testing::Test {
  fs::path dir;
  void SetUp() override { dir = testing::fresh_test_directory(); }
  void TearDown() override { fs::remove_all(dir); }
};

// Every byte value, the printer codes among them, must reach the printer untouched.
const std::string all_bytes = [] {
  std::string bytes;
  // The counter is an int because an 8-bit type cannot hold 256, the value that ends the loop.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}();

TEST_F(PrinterSinkTest, FileSinkWritesEachJobToItsOwnFileAndReportsIt) {
  std::vector<fs::path> finished;
  // The prints folder does not exist yet; the sink has to create it.
  FilePrinterSink sink(
      dir / "prints", [&](const fs::path& p) { finished.push_back(p); }, fixed_time);
  for (int job = 0; job < 3; ++job) {
    // Jobs 0 and 1 share title and minute, so the second gets " (2)" rather than overwriting the
    // first. The title of job 2 must not lead out of the folder.
    sink.begin_job(job < 2 ? "Tarnwick - Introduction" : "../quiz");
    sink.write(all_bytes);
    sink.write("job " + std::to_string(job));
    sink.end_job();
  }
  const std::vector<fs::path> expected = {
      dir / "prints" / "Tarnwick - Introduction 2026-12-20 19-30.prn",
      dir / "prints" / "Tarnwick - Introduction 2026-12-20 19-30 (2).prn",
      dir / "prints" / "Tarnwick - quiz 2026-12-20 19-30.prn"};
  EXPECT_EQ(finished, expected);
  for (int job = 0; job < 3; ++job)
    EXPECT_EQ(read_file(expected[job]), all_bytes + "job " + std::to_string(job));
}

TEST_F(PrinterSinkTest, FileSinkThroughThePrinterPort) {
  auto sink = std::make_shared<FilePrinterSink>(dir / "prints", nullptr, fixed_time);
  PrinterPort port;
  port.set_sink(sink);
  // No begin_job comes before this, so the port opens a job under the name "print", which ends up
  // in the file name. The true adds CR LF after the text.
  port.write("Hello", true);
  port.write("\x0c", false);
  port.end_job();
  EXPECT_EQ(read_file(sink->last_job_file()), "Hello\r\n\x0c");
  EXPECT_EQ(sink->last_job_file().filename(), "Tarnwick - print 2026-12-20 19-30.prn");
}

TEST_F(PrinterSinkTest, PrintFileNamesSayWhatWasPrintedAndAreSafe) {
  // "Tarnwick - " is put in front unless the title already starts with that word in either case.
  // Characters that cannot stay become blanks, runs of blanks shrink to one, and dots and blanks
  // at the ends go. In the long title the prefix takes 11 characters and "Short answer quiz
  // answers" 25, which makes exactly 36.
  const struct {
    std::string title;
    std::string name;
  } cases[] = {
      {"Tarnwick - Introduction", "Tarnwick - Introduction 2026-12-20 19-30"},
      {"TARNWICK - COMPETITION", "TARNWICK - COMPETITION 2026-12-20 19-30"},
      {"SUMMARY OF CHAPTER 1", "Tarnwick - SUMMARY OF CHAPTER 1 2026-12-20 19-30"},
      {"a/b\\c:d*e?f\"g<h>i|j", "Tarnwick - a b c d e f g h i j 2026-12-20 19-30"},
      {"../../etc/passwd", "Tarnwick - etc passwd 2026-12-20 19-30"},
      {"  .hidden.  ", "Tarnwick - hidden 2026-12-20 19-30"},
      {"tab\tand\nnewline \x82t\xE9", "Tarnwick - tab and newline t 2026-12-20 19-30"},
      {"", "Tarnwick 2026-12-20 19-30"},
      {"///", "Tarnwick 2026-12-20 19-30"},
      // At most 36 characters before the time, with no blank left at the cut.
      {"Tarnwick - Short answer quiz answers and more",
       "Tarnwick - Short answer quiz answers 2026-12-20 19-30"},
  };
  for (const auto& c : cases) EXPECT_EQ(print_file_name(c.title, fixed_time()), c.name) << c.title;
}

TEST_F(PrinterSinkTest, EachSinkSaysWhereTheLastFinishedJobWent) {
  auto files = std::make_shared<FilePrinterSink>(dir / "prints", nullptr, fixed_time);
  EXPECT_EQ(files->last_destination(), PrintDestination{});  // nothing printed yet
  files->begin_job("Tarnwick - Introduction");
  files->write("text");
  EXPECT_EQ(files->last_destination(), PrintDestination{});  // not finished
  files->end_job();
  EXPECT_EQ(files->last_destination(),
            (PrintDestination{PrintDestination::Kind::file,
                              "prints/Tarnwick - Introduction 2026-12-20 19-30.prn"}));
  // Changes only what is reported, even for a job already finished: folder and ending are swapped,
  // while the file on disk keeps its place.
  files->show_files_as("~/Documents/Tarnwick", ".pdf");
  EXPECT_EQ(files->last_destination().name,
            "~/Documents/Tarnwick/Tarnwick - Introduction 2026-12-20 19-30.pdf");

  // The blanks in front of the command are missing from the destination reported below.
  CommandPrinterSink command("  /bin/cat -u >/dev/null");
  EXPECT_EQ(command.last_destination(), PrintDestination{});
  command.begin_job("notes");
  command.write("text");
  command.end_job();
  EXPECT_EQ(command.last_destination(),
            (PrintDestination{PrintDestination::Kind::command, "/bin/cat -u >/dev/null"}));

  // Beside a stream file, which cannot tell, the file sink's answer stands.
  TeePrinterSink tee({std::make_shared<StreamPrinterSink>(dir / "stream.prn"), files});
  EXPECT_EQ(tee.last_destination().kind, PrintDestination::Kind::file);
}

TEST_F(PrinterSinkTest, FileSinkThatCannotCreateItsFolderRaisesDeviceFault) {
  // A plain file in the folder's place makes creation fail for root as well, which permission bits
  // would not.
  testing::write_file(dir / "blocker", "a file, not a folder");
  FilePrinterSink sink(dir / "blocker" / "prints");
  EXPECT_EQ(error_code_of([&] { sink.begin_job("notes"); }), error_code::device_fault);
  sink.end_job();  // nothing open: nothing happens
}

TEST_F(PrinterSinkTest, CommandSinkFeedsTheJobToTheCommand) {
  // The blank in the name works only because the command line below quotes it, which shows that a
  // shell reads the command.
  const fs::path out = dir / "out with blank.prn";
  CommandPrinterSink sink("cat > '" + out.string() + "'");
  sink.begin_job("notes");
  sink.write(all_bytes);
  sink.write("end");
  sink.end_job();
  // Can be read straight away because end_job returns only once the command has finished.
  EXPECT_EQ(read_file(out), all_bytes + "end");
}

// The job reaches the command as a file on its standard input, so the part it read is known: a
// command that ends well having read less than the whole job has not printed it. A command killed
// by a signal says which, and one the system cannot start says why.
TEST_F(PrinterSinkTest, ACommandThatTakesLessThanTheWholeJobOrCannotRunSaysSo) {
  // A signal counts as failure even after the whole job was read, as the case with cat and kill
  // -TERM shows. What the command wrote to its error output follows the sink's own words after " /
  // ". The long command is only a shell comment behind true, there for its length: 200,000 bytes
  // are more than the 131,072 Linux allows for one argument with 4 KiB pages.
  const struct Case {
    std::string command;
    std::string note;  // empty: printed
  } cases[] = {
      {"cat >/dev/null", ""},
      {"dd bs=1000 of=/dev/null 2>/dev/null", ""},
      {"true", "the printer command took 0 of 8,793 bytes"},
      {"head -c 10 >/dev/null", "the printer command took 10 of 8,793 bytes"},
      {"echo 'lp: queue paused' >&2; head -c 4096 >/dev/null",
       "the printer command took 4,096 of 8,793 bytes / lp: queue paused"},
      {"kill -9 $$", "stopped by signal 9"},
      {"cat >/dev/null; kill -TERM $$", "stopped by signal 15"},
      {"true #" + std::string(200000, 'x'),
       "the printer command cannot start: argument list too long"},
  };
  for (const Case& c : cases) {
    CommandPrinterSink sink(c.command);
    sink.begin_job("notes");
    for (int i = 0; i < 3; ++i) sink.write(std::string(2931, 'x'));  // 8,793 bytes
    std::string note;
    // Stays no_error if end_job does not throw, so successes and failures go through the same
    // comparisons below.
    int code = no_error;
    try {
      sink.end_job();
    } catch (const RuntimeError& e) {
      code = e.code();
      note = e.note();
    }
    // Keeps the command of 200,000 characters out of the failure messages.
    const std::string shown = c.command.substr(0, 40);
    EXPECT_EQ(code, c.note.empty() ? no_error : error_code::device_fault) << shown;
    EXPECT_EQ(note, c.note) << shown;
    // A job that failed leaves no destination behind, so a caller cannot report it as printed.
    EXPECT_EQ(sink.last_destination().kind,
              c.note.empty() ? PrintDestination::Kind::command : PrintDestination::Kind::unknown)
        << shown;
  }
}

TEST_F(PrinterSinkTest, FailingCommandRaisesDeviceFaultWithItsMessage) {
  const std::vector<std::string> commands = {"exit 3", "echo 'printer on fire' >&2; exit 1",
                                             "/no/such/printer/command", "kill -9 $$"};
  for (const std::string& command : commands) {
    CommandPrinterSink sink(command);
    sink.begin_job("notes");
    sink.write("text");
    try {
      // The failure surfaces here, not in begin_job or write: how the command fared is known only
      // once it has ended.
      sink.end_job();
      ADD_FAILURE() << command;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.code(), error_code::device_fault) << command;
      // Only the command that writes a message of its own is checked for its text; for the others
      // the error code is enough.
      if (command.find("fire") != std::string::npos) {
        EXPECT_NE(std::string(e.what()).find("printer on fire"), std::string::npos) << e.what();
      }
    }
  }
  CommandPrinterSink unnamed("");
  EXPECT_EQ(error_code_of([&] { unnamed.begin_job("notes"); }), error_code::device_fault);
}

// Started from a process that ignores SIGCHLD, the program must still learn how the command
// ended: a failing printer is not a job done.
TEST_F(PrinterSinkTest, CommandStatusIsKnownWhenChildSignalsAreIgnored) {
  struct sigaction ignore {};
  struct sigaction saved {};
  // While SIGCHLD is ignored the system discards the status of ended children and waitpid fails
  // with ECHILD, so the sink has to change the disposition for as long as its command runs.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(sigaction(SIGCHLD, &ignore, &saved), 0);
  // One failing and one successful command, because a lost status could be mistaken for either.
  const struct Case {
    const char* command;
    int error;
  } cases[] = {{"exit 3", error_code::device_fault}, {"cat >/dev/null", no_error}};
  for (const Case& c : cases) {
    CommandPrinterSink sink(c.command);
    sink.begin_job("notes");
    sink.write("text");
    EXPECT_EQ(error_code_of([&] { sink.end_job(); }), c.error) << c.command;
  }
  struct sigaction after {};
  // Puts the test process's own disposition back for later tests and, in the same call, fetches
  // the one the sink left in force.
  sigaction(SIGCHLD, &saved, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);  // the sink put back the disposition it found
}

// The stream file holds the run's printing: left as it was until the first byte, then replaced by
// every job one after another.
TEST_F(PrinterSinkTest, StreamSinkHoldsEveryJobOfTheRunFromItsFirstByte) {
  const fs::path out = dir / "printer.out";
  testing::write_file(out, "earlier\n");
  StreamPrinterSink sink(out);
  sink.begin_job("empty");
  sink.write("");
  sink.end_job();
  EXPECT_EQ(read_file(out), "earlier\n");
  sink.begin_job("notes");
  sink.write(all_bytes);
  sink.end_job();
  sink.begin_job("quiz");
  sink.write("second");
  sink.end_job();
  // The first job's 256 bytes replaced the earlier text and the second job's 6 were added behind
  // them, so the file is emptied once for each run, not for each job.
  EXPECT_EQ(read_file(out), all_bytes + "second");

  // Neither the constructor nor begin_job touches the file, so a missing folder shows only at the
  // first write.
  StreamPrinterSink nowhere(dir / "no" / "such" / "folder" / "printer.out");
  nowhere.begin_job("notes");
  EXPECT_EQ(error_code_of([&] { nowhere.write("x"); }), error_code::device_fault);
}

TEST(TestPrinterSink, RecordsJobsAndFailsOnRequest) {
  auto sink = std::make_shared<TestPrinterSink>();
  PrinterPort port;
  port.set_sink(sink);
  port.begin_job("notes");
  port.write("Page 1", true);
  port.end_job();
  port.write("loose", false);  // a job of its own
  sink->fail_next_write(error_code::out_of_paper);
  EXPECT_EQ(error_code_of([&] { port.write("lost", false); }), error_code::out_of_paper);
  // The failed write left the job open, so this text joins "loose" in the same job instead of
  // starting a third.
  port.write(" kept", false);  // the failure was for one write only
  sink->fail_next_write(error_code::device_fault);
  EXPECT_EQ(error_code_of([&] { port.write("lost", false); }), error_code::device_fault);
  port.end_job();

  // Must stop the test on failure, because the lines below index both jobs.
  ASSERT_EQ(sink->jobs().size(), 2u);
  EXPECT_EQ(sink->jobs()[0].name, "notes");
  EXPECT_EQ(sink->jobs()[0].bytes, "Page 1\r\n");
  EXPECT_TRUE(sink->jobs()[0].finished);
  EXPECT_EQ(sink->jobs()[1].name, "print");
  EXPECT_EQ(sink->jobs()[1].bytes, "loose kept");
  // The second job counts as finished although its last write failed, and neither "lost" is among
  // its bytes.
  EXPECT_TRUE(sink->jobs()[1].finished);
  EXPECT_EQ(sink->all_bytes(), "Page 1\r\nloose kept");
}

}  // namespace
}  // namespace tw
