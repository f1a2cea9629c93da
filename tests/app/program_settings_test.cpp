/*
 * Writes small settings files into a fresh folder, reads them back and checks which values come
 * out and which files are refused with std::runtime_error. read_program_settings takes one file on
 * its own; read_home_program_settings lays the home's file over the machine's, whose path comes
 * from an environment variable. That variable belongs to the whole process, so the tests that set
 * it do so before reading and unset it afterwards. The last test leaves settings behind and sends
 * one print job through a port to a stream file and a prints folder together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

#include "app/program_settings.h"
#include "host/printer_sinks.h"
#include "support/files.h"

namespace tw {
namespace {

using testing::read_file;
using testing::write_file;

// A value runs from the equals sign to the end of the line without the blanks around it, so blanks
// inside a telephone number, a command or a folder name are kept. Comment lines and empty lines
// are passed over.
TEST(ProgramSettings, ReadsKeysAndRejectsUnknownOnes) {
  const auto dir = testing::fresh_test_directory();
  write_file(dir / "tarnwick.ini",
             "# comment\n\nsupport_telephone = 01632 960 123\nprinter_command = lp -o raw\n"
             "prints_folder = ~/Class 4 printouts\n");
  const auto settings = read_program_settings(dir / "tarnwick.ini");
  EXPECT_EQ(settings.support_telephone, "01632 960 123");
  EXPECT_EQ(settings.printer_command, "lp -o raw");
  EXPECT_EQ(settings.prints_folder, "~/Class 4 printouts");
  // A missing file is no error: it gives the defaults, here an empty optional.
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
  // The words are matched without regard to case, as "On" shows. A key with nothing after the
  // equals sign counts as no, like a key left out; another word is refused.
  const Case cases[] = {{"", false, true},           {"mute = yes\n", true, true},
                        {"mute = On\n", true, true}, {"mute = no\n", false, true},
                        {"mute =\n", false, true},   {"mute = loud\n", false, false}};
  for (const Case& c : cases) {
    {
      // The stream has a block of its own so that it is closed, and its text written out, before
      // the file is read below.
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

TEST(ProgramSettings, ReadAloudIsYesOrNo) {
  const auto dir = testing::fresh_test_directory();
  // An empty optional marks a line that must be refused, so it can't be confused with false, which
  // is a proper answer.
  const std::pair<const char*, std::optional<bool>> cases[] = {{"", false},
                                                               {"read_aloud = yes\n", true},
                                                               {"read_aloud = TRUE\n", true},
                                                               {"read_aloud = off\n", false},
                                                               {"read_aloud = always\n", {}}};
  for (const auto& [line, read_aloud] : cases) {
    {
      std::ofstream out(dir / "tarnwick.ini");
      out << line;
    }
    if (!read_aloud) {
      EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error) << line;
      continue;
    }
    EXPECT_EQ(read_program_settings(dir / "tarnwick.ini").read_aloud, *read_aloud) << line;
  }
}

TEST(ProgramSettings, PrinterTimeLimitIsSecondsFromOneToAnHour) {
  const auto dir = testing::fresh_test_directory();
  struct Case {
    const char* line;
    long seconds;  // 0: refused
  };
  // Both ends of the range are tried from each side: 3600 is taken and 3601 refused. The whole
  // value has to be a number, so "5s" is not read as 5, and an empty value is refused here
  // although mute takes one. The twenty nines don't fit in 64 bits and must be refused, not
  // wrapped or cut to the limit.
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
  // A folder under the file's name exists but has no text to read.
  std::filesystem::create_directories(dir / "tarnwick.ini");
  EXPECT_THROW(read_program_settings(dir / "tarnwick.ini"), std::runtime_error);
  // The device opens and reads as empty without an error, so a failed read alone would not tell it
  // from a file with no settings.
  EXPECT_THROW(read_program_settings("/dev/null"), std::runtime_error);
}

// A key set twice is refused naming both lines; a long value is echoed cut to 60 characters, so
// that a runaway line (a pasted file) does not fill the message.
TEST(ProgramSettings, AKeySetTwiceOrALongValueIsToldInOneShortLine) {
  const auto dir = testing::fresh_test_directory();
  const std::string huge(10 * 1024 * 1024, 'x');
  struct Case {
    std::string lines;
    std::string said;
  };
  // Repeating a key is refused even with the same value, and comment lines count in the line
  // numbers. The cut is measured in bytes: 59 letters and a two-byte character make 61, so that
  // character goes as a whole, while exactly 60 letters are echoed with no ellipsis.
  const Case cases[] = {
      {"mute = no\n# again\nmute = yes\n", "tarnwick.ini:3: mute is set twice, on lines 1 and 3"},
      {"speech_rate = 150\nspeech_rate = 150\n", "speech_rate is set twice, on lines 1 and 2"},
      {"mute = " + huge + "\n", "mute is yes or no, not '" + std::string(60, 'x') + "\u2026'"},
      {"speech_voice = " + huge + "\n", "not '" + std::string(60, 'x') + "\u2026'"},
      {huge + " = 1\n", "unknown setting '" + std::string(60, 'x') + "\u2026'"},
      // A cut never splits a character: 59 letters and a two-byte one keep 59 and the whole one
      // out.
      {"mute = " + std::string(59, 'x') + "\u00e9\u00e9\n",
       "not '" + std::string(59, 'x') + "\u2026'"},
      {"mute = " + std::string(60, 'x') + "\n", "not '" + std::string(60, 'x') + "'"},
  };
  for (const Case& c : cases) {
    write_file(dir / "tarnwick.ini", c.lines);
    try {
      read_program_settings(dir / "tarnwick.ini");
      // Reached only when nothing was thrown, that is, when the bad file was accepted.
      ADD_FAILURE() << "taken: " << c.said;
    } catch (const std::runtime_error& refused) {
      const std::string message = refused.what();
      EXPECT_NE(message.find(c.said), std::string::npos) << message.substr(0, 200);
      // The path's length varies with the test folder, so it is allowed for apart; 150 bytes
      // remain for the wording and the shortened value.
      EXPECT_LT(message.size(), (dir / "tarnwick.ini").string().size() + 150)
          << message.substr(0, 300);
    }
  }
}

// The machine's settings come first; the home's file wins key by key, and a key it leaves out
// keeps the machine's value. The environment variable points the program at another file.
TEST(ProgramSettings, TheHomesSettingsWinOverTheMachinesKeyByKey) {
  const auto dir = testing::fresh_test_directory();
  write_file(dir / "system.ini", "mute = yes\nprinter_command = lp -d class\nspeech_rate = 120\n");
  write_file(dir / "home" / program_settings_file, "printer_command = lp -d room4\n");
  ::setenv(system_settings_variable, (dir / "system.ini").c_str(), 1);
  const ProgramFileSettings both = read_home_program_settings(dir / "home");
  EXPECT_TRUE(both.mute);
  EXPECT_EQ(both.printer_command, "lp -d room4");
  // Only the machine's file sets the rate, so 120 comes through, while the command is in both and
  // the home's is taken.
  EXPECT_EQ(both.speech_rate, 120);
  // An empty printer_command in the home chooses files, whatever the machine says.
  write_file(dir / "home" / program_settings_file, "printer_command =\nspeech_rate = 200\n");
  const ProgramFileSettings files = read_home_program_settings(dir / "home");
  // Set to nothing is not the same as left out: if it were, "lp -d class" would come through here.
  EXPECT_FALSE(files.printer_command);
  EXPECT_EQ(files.speech_rate, 200);
  // Damaged, the machine's file is refused with its own name and line.
  write_file(dir / "system.ini", "mute = yes\nvolume = 11\n");
  try {
    read_home_program_settings(dir / "home");
    ADD_FAILURE() << "a damaged machine settings file was taken";
  } catch (const std::runtime_error& refused) {
    EXPECT_NE(std::string(refused.what()).find((dir / "system.ini").string() + ":2:"),
              std::string::npos)
        << refused.what();
  }
  ::setenv(system_settings_variable, "", 1);  // none
  // An empty variable means no machine file, so mute falls back from yes to its default.
  EXPECT_FALSE(read_home_program_settings(dir / "home").mute);
  ::unsetenv(system_settings_variable);
  // An unset variable means the standard path. Only the path is asked for, so the result doesn't
  // depend on what the host keeps there.
  EXPECT_EQ(system_settings_path(), "/etc/tarnwick/tarnwick.ini");
}

// The delivered file sets nothing, so that a home made from it takes every value the machine's
// settings give.
TEST(ProgramSettings, TheDeliveredFileLeavesEveryKeyToTheMachinesSettings) {
  const auto dir = testing::fresh_test_directory();
  write_file(dir / "system.ini",
             "mute = yes\nsupport_telephone = 01632 960 555\n"
             "printer_time_limit = 90\nspeech_voice = en-gb\n");
  std::filesystem::create_directories(dir / "home");
  std::filesystem::copy_file(
      std::filesystem::path(TARNWICK_SOURCE_DIR) / "data/config/tarnwick.ini",
      dir / "home" / program_settings_file);
  ::setenv(system_settings_variable, (dir / "system.ini").c_str(), 1);
  const ProgramFileSettings settings = read_home_program_settings(dir / "home");
  ::unsetenv(system_settings_variable);
  // The machine's values differ from the defaults, for instance 90 seconds against 30, so a
  // delivered file that spelled out even a default would fail here.
  EXPECT_TRUE(settings.mute);
  EXPECT_EQ(settings.support_telephone, "01632 960 555");
  EXPECT_EQ(settings.printer_time_limit.count(), 90);
  EXPECT_EQ(settings.speech_voice, "en-gb");
}

TEST(ProgramSettings, StreamFileAndPrintFolderBothGetEveryJob) {
  const auto dir = testing::fresh_test_directory();
  auto sink = make_printer_sink({dir / "prints", "prints"}, std::nullopt, dir / "printer.out");
  PrinterPort port;
  port.set_sink(sink);
  port.begin_job("notes");
  // The true ends the line, which is why the stream file holds "Hello" followed by a carriage
  // return and a line feed.
  port.write("Hello", true);
  port.end_job();
  EXPECT_EQ(read_file(dir / "printer.out"), "Hello\r\n");
  int prn = 0, pdf = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "prints")) {
    // Each comparison adds 0 or 1, so one job must leave exactly one file of each kind.
    prn += entry.path().extension() == ".prn";
    pdf += entry.path().extension() == ".pdf";
  }
  EXPECT_EQ(prn, 1);
  EXPECT_EQ(pdf, 1);
}

}  // namespace
}  // namespace tw
