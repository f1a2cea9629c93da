#include <gtest/gtest.h>

#include "app/program_settings.h"
#include "host/printer_sinks.h"
#include "support/files.h"

namespace tw {
namespace {

using testing::read_file;
using testing::write_file;

TEST(ProgramSettings, ReadsKeysAndRejectsUnknownOnes) {
  const auto dir = testing::fresh_test_directory();
  write_file(dir / "tarnwick.ini",
             "# comment\n\nsupport_telephone = 01632 960 123\nprinter_command = lp -o raw\n"
             "prints_folder = ~/Class 4 printouts\n");
  const auto settings = read_program_settings(dir / "tarnwick.ini");
  EXPECT_EQ(settings.support_telephone, "01632 960 123");
  EXPECT_EQ(settings.printer_command, "lp -o raw");
  EXPECT_EQ(settings.prints_folder, "~/Class 4 printouts");
  EXPECT_FALSE(read_program_settings(dir / "missing.ini").support_telephone);
  write_file(dir / "bad.ini", "colour = 3\n");
  EXPECT_THROW(read_program_settings(dir / "bad.ini"), std::runtime_error);
}

TEST(ProgramSettings, MuteIsYesOrNo) {
  const auto dir = testing::fresh_test_directory();
  struct Case {
    const char* line;
    bool mute;
    bool valid;
  };
  const Case cases[] = {{"", false, true},           {"mute = yes\n", true, true},
                        {"mute = On\n", true, true}, {"mute = no\n", false, true},
                        {"mute =\n", false, true},   {"mute = loud\n", false, false}};
  for (const Case& c : cases) {
    {
      std::ofstream out(dir / "tarnwick.ini");
      out << c.line;
    }
    if (!c.valid) {
      EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error) << c.line;
      continue;
    }
    EXPECT_EQ(read_program_settings(dir / "tarnwick.ini").mute, c.mute) << c.line;
  }
}

TEST(ProgramSettings, PrinterTimeLimitIsSecondsFromOneToAnHour) {
  const auto dir = testing::fresh_test_directory();
  struct Case {
    const char* line;
    long seconds;  // 0: refused
  };
  const Case cases[] = {{"", 30},
                        {"printer_time_limit = 5\n", 5},
                        {"printer_time_limit = 3600\n", 3600},
                        {"printer_time_limit = 0\n", 0},
                        {"printer_time_limit = 3601\n", 0},
                        {"printer_time_limit = -4\n", 0},
                        {"printer_time_limit = 5s\n", 0},
                        {"printer_time_limit =\n", 0},
                        {"printer_time_limit = 99999999999999999999\n", 0}};
  for (const Case& c : cases) {
    write_file(dir / "tarnwick.ini", c.line);
    if (c.seconds == 0) {
      EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error) << c.line;
      continue;
    }
    EXPECT_EQ(read_program_settings(dir / "tarnwick.ini").printer_time_limit.count(), c.seconds)
        << c.line;
  }
}

// A settings file that is there but cannot be read is refused, never taken for no settings.
TEST(ProgramSettings, AFileThatCannotBeReadIsRefused) {
  const auto dir = testing::fresh_test_directory();
  std::filesystem::create_directories(dir / "tarnwick.ini");
  EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error);
  EXPECT_THROW(read_program_settings("/dev/null"), std::runtime_error);
}

TEST(ProgramSettings, StreamFileAndPrintFolderBothGetEveryJob) {
  const auto dir = testing::fresh_test_directory();
  auto sink = make_printer_sink({dir / "prints", "prints"}, std::nullopt, dir / "printer.out");
  PrinterPort port;
  port.set_sink(sink);
  port.begin_job("notes");
  port.write("Hello", true);
  port.end_job();
  EXPECT_EQ(read_file(dir / "printer.out"), "Hello\r\n");
  int prn = 0, pdf = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "prints")) {
    prn += entry.path().extension() == ".prn";
    pdf += entry.path().extension() == ".pdf";
  }
  EXPECT_EQ(prn, 1);
  EXPECT_EQ(pdf, 1);
}

}  // namespace
}  // namespace tw
