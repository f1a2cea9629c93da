// A printout in the home's prints folder is its raw job file and its PDF preview together: a full
// disk leaves neither, a kill leaves both or a job file that the next start completes, and a
// folder the user may not write is told as such.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "app/program_settings.h"
#include "console/errors.h"
#include "host/print_preview.h"
#include "support/error_helpers.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/killed_child.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::error_code_of;
using testing::read_file;

// A printout about as long as a printed quiz.
std::string quiz_sized_job() {
  std::string bytes;
  for (int line = 1; line <= 40; ++line)
    bytes += std::to_string(line) + ". Which of the drovers crossed the ford first?\r\n";
  return bytes + "\f";
}

bool is_whole_pdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.find("%%EOF") != std::string::npos &&
         bytes.find("%%EOF") + 8 >= bytes.size();
}

// The visible files of the prints folder, by name.
std::vector<std::string> printouts(const fs::path& prints) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(prints, ec))
    if (entry.path().filename().string()[0] != '.')
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void print_with_program_sink(const fs::path& home, const std::string& bytes) {
  const auto sink = make_printer_sink({home / "prints", "prints"}, std::nullopt, std::nullopt);
  sink->begin_job("Tarnwick - Short answer quiz");
  sink->write(bytes);
  sink->end_job();
}

struct PrintoutPairTest : ::testing::Test {
  fs::path home = testing::fresh_test_directory();
  fs::path prints = home / "prints";
  void TearDown() override { fs::remove_all(home); }

  // Every job file has its whole PDF beside it and every PDF its job file.
  void expect_whole_pairs(const std::string& bytes, const std::string& when) {
    const std::vector<std::string> names = printouts(prints);
    for (const std::string& name : names) {
      fs::path partner = prints / name;
      partner.replace_extension(partner.extension() == ".prn" ? ".pdf" : ".prn");
      EXPECT_TRUE(fs::exists(partner)) << name << " alone " << when;
      if (fs::path(name).extension() == ".prn")
        EXPECT_EQ(read_file(prints / name), bytes) << name << " " << when;
      else
        EXPECT_TRUE(is_whole_pdf(read_file(prints / name))) << name << " " << when;
    }
  }
};

// However little room is left (4 KiB: room for the job file but not its PDF, say), the printout
// is Disk full and leaves neither file.
TEST_F(PrintoutPairTest, AFullDiskLeavesNeitherFile) {
  const std::string bytes = quiz_sized_job();
  const std::size_t pdf_size = print_preview_pdf(bytes, "quiz").size();
  ASSERT_LT(bytes.size(), 4096u);
  ASSERT_GT(pdf_size, 4096u);
  const struct {
    const char* what;
    rlim_t free_bytes;
  } cases[] = {
      {"no room at all", 0},
      {"room for part of the job file", 100},
      {"4 KiB free", 4096},
      {"one byte short of the PDF", pdf_size - 1},
  };
  for (const auto& c : cases) {
    fs::remove_all(prints);
    int code = 0;
    {
      testing::FileSizeLimit full_disk(c.free_bytes);
      code = error_code_of([&] { print_with_program_sink(home, bytes); });
    }
    EXPECT_EQ(code, error_code::disk_full) << c.what;
    EXPECT_EQ(printouts(prints), std::vector<std::string>{}) << c.what;
  }
  print_with_program_sink(home, bytes);
  EXPECT_EQ(printouts(prints).size(), 2u);
  expect_whole_pairs(bytes, "with room");
}

// Killed at any moment while printing, then started again: every printout is whole as a pair.
TEST_F(PrintoutPairTest, AKilledPrintIsAWholePairAfterTheNextStart) {
  const std::string bytes = quiz_sized_job();
  std::mt19937 random(28);
  for (int round = 0; round < 20; ++round) {
    fs::remove_all(prints);
    fs::create_directories(prints);
    ASSERT_TRUE(testing::run_and_kill_at_random(random, [&] {
      print_with_program_sink(home, bytes);
    })) << "the printing stopped by itself";
    make_printer_sink({home / "prints", "prints"}, std::nullopt, std::nullopt);  // the next start
    expect_whole_pairs(bytes, "in round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

// A job file left without its PDF gets one at the next start; a whole pair is left as it is.
TEST_F(PrintoutPairTest, TheNextStartGivesAJobFileLeftAloneItsPdf) {
  const std::string bytes = quiz_sized_job();
  testing::write_file(prints / "Tarnwick - Short answer quiz 2026-12-21 09-15.prn", bytes);
  testing::write_file(prints / "Tarnwick - Introduction 2026-12-21 09-16.prn", bytes);
  testing::write_file(prints / "Tarnwick - Introduction 2026-12-21 09-16.pdf", "the user's PDF");
  make_printer_sink({home / "prints", "prints"}, std::nullopt, std::nullopt);
  EXPECT_TRUE(
      is_whole_pdf(read_file(prints / "Tarnwick - Short answer quiz 2026-12-21 09-15.pdf")));
  EXPECT_EQ(read_file(prints / "Tarnwick - Introduction 2026-12-21 09-16.pdf"), "the user's PDF");
}

// The PDF that the next start makes for a job file left alone has the title the print would have
// given it, also where the file's name could not hold the title whole; a job file of no printout
// of this program's is titled by its name without the time.
TEST_F(PrintoutPairTest, TheNextStartTitlesAPdfAsThePrintWouldHave) {
  const struct Case {
    std::string title;  // printed with it, or empty for a job file written by hand
    std::string job_file;
    std::string pdf_title;
  } cases[] = {
      {"Tarnwick - Short answer quiz", "", "Tarnwick - Short answer quiz"},
      {"LOOKOUT TOBRIK INSTRUCTIONS", "", "LOOKOUT TOBRIK INSTRUCTIONS"},
      {"", "Tarnwick - Introduction 2026-12-21 09-16.prn", "Tarnwick - Introduction"},
      {"", "Tarnwick - TOPIC 1 2026-12-21 09-16 (2).prn", "Tarnwick - TOPIC 1"},
      {"", "my own job.prn", "my own job"},
  };
  // A file system that keeps no extended attributes (tmpfs before Linux 6.6) has the name alone.
  testing::write_file(home / "probe", "");
  const bool records_kept = ::setxattr((home / "probe").c_str(), "user.probe", "x", 1, 0) == 0;
  for (const Case& c : cases) {
    if (!records_kept && c.title.size() > 25) continue;  // longer than its file name holds
    fs::remove_all(prints);
    if (c.title.empty()) {
      testing::write_file(prints / c.job_file, quiz_sized_job());
    } else {
      const auto sink = make_printer_sink({home / "prints", "prints"}, std::nullopt, std::nullopt);
      sink->begin_job(c.title);
      sink->write(quiz_sized_job());
      sink->end_job();
      // What a kill between the namings of the two leaves.
      for (const std::string& name : printouts(prints))
        if (fs::path(name).extension() == ".pdf") fs::remove(prints / name);
    }
    ASSERT_EQ(printouts(prints).size(), 1u) << c.pdf_title;
    make_printer_sink({home / "prints", "prints"}, std::nullopt, std::nullopt);  // the next start
    const std::vector<std::string> names = printouts(prints);
    ASSERT_EQ(names.size(), 2u) << c.pdf_title;
    const std::string pdf = read_file(prints / names[0]);
    EXPECT_NE(pdf.find("/Title (" + c.pdf_title + ")"), std::string::npos)
        << names[0] << ": " << pdf.substr(pdf.find("/Title"), 60);
  }
}

// What stops a printout's file is told with the code of the file routines' table.
TEST(PrintFileErrors, EachHostErrorGoesToTheCodeThatSaysWhatHappened) {
  const struct {
    int error_number;
    bool naming;
    int code;
  } cases[] = {
      {ENOSPC, false, error_code::disk_full},        {EDQUOT, true, error_code::disk_full},
      {EFBIG, false, error_code::disk_full},         {EACCES, false, error_code::permission_denied},
      {EROFS, false, error_code::permission_denied}, {EPERM, true, error_code::permission_denied},
      {EXDEV, true, error_code::path_file_access},   {EIO, false, error_code::device_fault},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_code_of([&] { raise_print_file_error(c.error_number, "x", c.naming); }), c.code)
        << c.error_number << (c.naming ? " naming" : " writing");
  }
}

// A home the user may not write: Permission denied, not a device fault (root writes anyway).
TEST_F(PrintoutPairTest, AReadOnlyHomeIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  fs::permissions(home, fs::perms(0555));
  const int code = error_code_of([&] { print_with_program_sink(home, quiz_sized_job()); });
  fs::permissions(home, fs::perms(0755));
  EXPECT_EQ(code, error_code::permission_denied);
}

}  // namespace
}  // namespace tw
