// Printouts under faults: a kill at any moment, a disk that fills at any byte, a printer command
// that hangs or fails; and the error code for each host error number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "host/print_preview.h"
#include "host/printer_sinks.h"
#include "support/error_helpers.h"
#include "support/eventually.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/killed_child.h"
#include "support/process_helpers.h"
#include "toolkit/items.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::error_code_of;
using testing::read_file;

using testing::FileSizeLimit;

// A printout of some length: numbered lines and a form feed.
std::string job_bytes() {
  std::string bytes;
  for (int line = 1; line <= 150; ++line)
    bytes += "Line " + std::to_string(line) + " of the printout, for the preview to lay out.\r\n";
  return bytes + "\f";
}

// The files of a folder, hidden ones too, by name.
std::vector<std::string> folder_files(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool is_whole_pdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos &&
         bytes.find("%%EOF") + 8 >= bytes.size();
}

TEST(ErrorNumbers, EachGoesToItsCode) {
  struct Case {
    int error_number;
    int reading;
    int writing;
  };
  const Case cases[] = {
      {ENOENT, error_code::file_not_found, error_code::path_not_found},
      {ENOTDIR, error_code::path_not_found, error_code::path_not_found},
      {EACCES, error_code::path_file_access, error_code::permission_denied},
      {EPERM, error_code::path_file_access, error_code::permission_denied},
      {EROFS, error_code::path_file_access, error_code::permission_denied},
      {ENOSPC, error_code::disk_full, error_code::disk_full},
      {EDQUOT, error_code::disk_full, error_code::disk_full},
      {EFBIG, error_code::disk_full, error_code::disk_full},
      {ENAMETOOLONG, error_code::bad_file_name, error_code::bad_file_name},
      {ENXIO, error_code::disk_not_ready, error_code::disk_not_ready},
      {ENOMEDIUM, error_code::disk_not_ready, error_code::disk_not_ready},
      {EIO, error_code::device_io_error, error_code::device_io_error},
      {EMFILE, error_code::too_many_files, error_code::too_many_files},
      {EISDIR, error_code::path_file_access, error_code::path_file_access},
      {EBUSY, error_code::path_file_access, error_code::path_file_access},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_error_code(c.error_number), c.reading) << c.error_number;
    EXPECT_EQ(write_error_code(c.error_number), c.writing) << c.error_number;
  }
}

// A full disk while the program replaces one of its own files is Disk full, and the file it had
// stays whole.
TEST(FullDisk, ReplacingAProgramFileIsDiskFullAndKeepsTheOldFile) {
  const fs::path home = testing::fresh_test_directory();
  FileSystem files(home);
  for (const char* name : {"CONFIG.KTB", "screen.pic", "clues"}) {
    files.write_file(name, "the old file");
    int code = 0;
    {
      FileSizeLimit full_disk(4);
      code = error_code_of([&] { files.write_file(name, std::string(1000, 'n')); });
    }
    EXPECT_EQ(code, error_code::disk_full) << name;
    EXPECT_EQ(read_file(home / name), "the old file") << name;
  }
  fs::remove_all(home);
}

// Every file of items (CONFIG.KTB, the games' data files) is refused unread past its limit.
TEST(SizeLimits, AFileOfItemsFarTooLargeIsRefusedUnread) {
  const fs::path home = testing::fresh_test_directory();
  FileSystem files(home);
  testing::write_file(home / "CONFIG.KTB", "\"T\",0,5,7,0,3,\"Epson\",\"A:\"\r\n");
  fs::resize_file(home / "CONFIG.KTB", largest_item_file_bytes);
  EXPECT_EQ(open_items(files, "CONFIG.KTB").read_string(), "T");  // the limit itself is taken
  fs::resize_file(home / "CONFIG.KTB", std::uintmax_t{3} << 30);
  EXPECT_EQ(error_code_of([&] { open_items(files, "CONFIG.KTB"); }), error_code::overflow);
  fs::remove_all(home);
}

struct PrintFaultsTest : ::testing::Test {
  fs::path dir = testing::fresh_test_directory();
  fs::path prints = dir / "prints";
  void TearDown() override { fs::remove_all(dir); }

  void print_one(const std::string& bytes) {
    FilePrinterSink sink(prints, write_preview_beside);
    sink.begin_job("notes");
    sink.write(bytes);
    sink.end_job();
  }
};

// The disk fills at a byte of the job file, or of its PDF: the file being written is gone, the
// error is Disk full, and a job file written whole before stays.
TEST_F(PrintFaultsTest, AFullDiskAtEachFileLeavesNoPartOfIt) {
  const std::string bytes = job_bytes();
  const std::size_t pdf_size = print_preview_pdf(bytes, "notes").size();
  ASSERT_GT(pdf_size, bytes.size() + 100) << "the cases below need a PDF larger than the job";
  struct Case {
    const char* what;
    rlim_t limit;
    bool job_file_stays;
  };
  const Case cases[] = {
      {"no room at all", 0, false},
      {"full in the job file's first block", 100, false},
      {"full one byte short of the job file", bytes.size() - 1, false},
      {"full in the PDF's first bytes", bytes.size() + 10, true},
      {"full one byte short of the PDF", pdf_size - 1, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(prints);
    fs::create_directories(prints);
    int code = 0;
    {
      FileSizeLimit full_disk(c.limit);
      code = error_code_of([&] { print_one(bytes); });
    }
    EXPECT_EQ(code, error_code::disk_full) << c.what;
    const std::vector<std::string> files = folder_files(prints);
    ASSERT_EQ(files.size(), c.job_file_stays ? 1u : 0u) << c.what;
    if (c.job_file_stays) {
      EXPECT_EQ(fs::path(files[0]).extension(), ".prn") << c.what;
      EXPECT_EQ(read_file(prints / files[0]), bytes) << c.what;
    }
  }
  // With room, both files are whole.
  fs::remove_all(prints);
  print_one(bytes);
  const std::vector<std::string> files = folder_files(prints);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(read_file(prints / files[1]), bytes);
  EXPECT_TRUE(is_whole_pdf(read_file(prints / files[0])));
}

// A print killed at any moment leaves, under a visible name, only whole files: a job file with
// every byte, a PDF to its end. Hidden temporary files are left for the next start to remove.
TEST_F(PrintFaultsTest, AKilledPrintLeavesNoFileOrAWholeOne) {
  const std::string bytes = job_bytes();
  std::mt19937 random(2026);
  for (int round = 0; round < 20; ++round) {
    fs::remove_all(prints);
    fs::create_directories(prints);
    ASSERT_TRUE(testing::run_and_kill_at_random(random, [&] { print_one(bytes); }))
        << "the printer stopped by itself";
    for (const std::string& name : folder_files(prints)) {
      if (name[0] == '.') continue;
      const std::string stored = read_file(prints / name);
      if (fs::path(name).extension() == ".prn")
        EXPECT_EQ(stored, bytes) << name;
      else
        EXPECT_TRUE(is_whole_pdf(stored)) << name << ", " << stored.size() << " bytes";
    }
  }
}

// A printer command that fails or runs past its time limit raises Device fault with what it said
// on its error output; one past its limit is stopped.
TEST_F(PrintFaultsTest, APrinterCommandThatFailsOrHangsIsADeviceFaultWithItsWords) {
  struct Case {
    const char* command;
    std::string note;
  };
  const Case cases[] = {
      {"echo 'lp: printer not found' >&2; exit 1", "lp: printer not found"},
      {"printf 'first\\nsecond\\nthird\\n' >&2; exit 3", "first / second"},
      {"exit 2", ""},
      {"echo 'lp: waiting for the printer' >&2; sleep 100000",
       "stopped after 300 ms / lp: waiting for the printer"},
      {"cat >/dev/null; sleep 100000", "stopped after 300 ms"},
  };
  for (const Case& c : cases) {
    CommandPrinterSink sink(c.command, std::chrono::milliseconds(300));
    sink.begin_job("notes");
    sink.write(job_bytes());
    try {
      sink.end_job();
      ADD_FAILURE() << c.command << " raised nothing";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), error_code::device_fault) << c.command;
      EXPECT_EQ(error.note(), c.note) << c.command;
    }
  }
}

// A command that floods its error output is read as it writes and only its first two lines are
// kept: it is never held up, and nothing of the flood lands in a file (a limit on file sizes,
// which the command inherits, would stop it).
TEST_F(PrintFaultsTest, APrinterCommandThatFloodsItsErrorOutputIsNeverHeldUp) {
  const fs::path whole = dir / "flood ran whole";
  const FileSizeLimit limit(4 * 1024 * 1024);
  CommandPrinterSink sink(
      "yes 'printer says no' | head -c 64000000 >&2 && : >'" + whole.string() + "'; exit 1",
      std::chrono::minutes(5));
  sink.begin_job("notes");
  sink.write(job_bytes());
  try {
    sink.end_job();
    ADD_FAILURE() << "raised nothing";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), error_code::device_fault);
    EXPECT_EQ(error.note(), "printer says no / printer says no");
  }
  EXPECT_TRUE(fs::exists(whole)) << "the command could not write all its error output";
}

// A command that is stopped (the session ends while it runs; its time limit stops it the same
// way) goes with the process it moved to a session of its own.
TEST_F(PrintFaultsTest, AStoppedPrinterCommandTakesItsOwnSessionChildWithIt) {
  const fs::path pid_file = dir / "pid";
  const auto gave_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  CommandPrinterSink sink("setsid sh -c 'echo $$ >\"" + pid_file.string() + ".new\"; mv \"" +
                              pid_file.string() + ".new\" \"" + pid_file.string() +
                              "\"; exec sleep 100000' & wait",
                          std::chrono::hours(1), [&](std::chrono::milliseconds wait) {
                            // The frontend's turn between the sink's looks at the command: the
                            // session ends as soon as the child has said who it is.
                            if (testing::eventually([&] { return fs::exists(pid_file); }, wait,
                                                    std::chrono::milliseconds(5)) ||
                                std::chrono::steady_clock::now() > gave_up)
                              throw SessionEnded{};
                          });
  sink.begin_job("notes");
  sink.write("x");
  EXPECT_THROW(sink.end_job(), SessionEnded);
  const std::string pid_text = read_file(pid_file);
  ASSERT_FALSE(pid_text.empty()) << "the child did not start";
  const pid_t pid = std::stoi(pid_text);
  const auto ended = [&] { return testing::process_has_ended(pid); };
  EXPECT_TRUE(testing::eventually(ended, std::chrono::seconds(30), std::chrono::milliseconds(20)))
      << "the child in its own session is still running";
  if (!ended()) ::kill(pid, SIGKILL);
}

// While the command runs the frontend is kept alive; when it ends the session, the command is
// stopped and the session's end passes through.
TEST_F(PrintFaultsTest, TheFrontendStaysAliveWhileTheCommandRuns) {
  const fs::path pid_file = dir / "pid";
  int calls = 0;
  CommandPrinterSink sink("echo $$ >'" + pid_file.string() + "'; exec sleep 100000",
                          std::chrono::hours(1), [&](std::chrono::milliseconds wait) {
                            EXPECT_GT(wait.count(), 0);
                            ::usleep(20000);
                            if (++calls == 10) throw SessionEnded{};
                          });
  sink.begin_job("notes");
  sink.write("x");
  EXPECT_THROW(sink.end_job(), SessionEnded);
  EXPECT_EQ(calls, 10);
  const std::string pid_text = read_file(pid_file);
  ASSERT_FALSE(pid_text.empty());
  const pid_t pid = std::stoi(pid_text);
  EXPECT_NE(::kill(pid, 0), 0) << "the command is still running";
}

}  // namespace
}  // namespace tw
