#include <gtest/gtest.h>

#include <fstream>

#include "app/program_settings.h"
#include "host/printer_sinks.h"

namespace tw {
namespace {

std::filesystem::path temp_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tw_settings_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(ProgramSettings, ReadsKeysAndRejectsUnknownOnes) {
  const auto dir = temp_dir("read");
  {
    std::ofstream out(dir / "tarnwick.ini");
    out << "# comment\n\nsupport_telephone = 01632 960 123\nprinter_command = lp -o raw\n";
  }
  const auto settings = read_program_settings(dir / "tarnwick.ini");
  EXPECT_EQ(settings.support_telephone, "01632 960 123");
  EXPECT_EQ(settings.printer_command, "lp -o raw");
  EXPECT_FALSE(read_program_settings(dir / "missing.ini").support_telephone);
  {
    std::ofstream out(dir / "bad.ini");
    out << "colour = 3\n";
  }
  EXPECT_THROW(read_program_settings(dir / "bad.ini"), std::runtime_error);
}

TEST(ProgramSettings, MuteIsYesOrNo) {
  const auto dir = temp_dir("mute");
  struct Case {
    const char* line;
    bool mute;
    bool valid;
  };
  const Case cases[] = {{"", false, true},           {"mute = yes\n", true, true},
                        {"mute = On\n", true, true},  {"mute = no\n", false, true},
                        {"mute =\n", false, true},    {"mute = loud\n", false, false}};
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

TEST(ProgramSettings, StreamFileAndPrintFolderBothGetEveryJob) {
  const auto dir = temp_dir("sink");
  auto sink = make_printer_sink(dir, std::nullopt, dir / "printer.out");
  PrinterPort port;
  port.set_sink(sink);
  port.begin_job("notes");
  port.write("Hello", true);
  port.end_job();
  std::ifstream stream(dir / "printer.out", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(stream)), {});
  EXPECT_EQ(bytes, "Hello\r\n");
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
