// The program run headless as a script would run it: the built binary, a temporary home.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;

int run(const std::string& arguments) {
  const std::string command = std::string(TARNWICK_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameRun) {
  const fs::path dir = tw::testing::fresh_test_directory();
  // Through the title, into the ranch map: moves, a description and a search with its tones.
  const std::string keys = "{wait 3}x{Down}{Down}{Down}{Enter}{Enter}{Right}{Right}{Down}{Enter}s";
  for (const char* run_name : {"a", "b"}) {
    const fs::path home = dir / run_name;
    ASSERT_EQ(run("--headless --home " + home.string() + " --seed 7 --keys '" + keys + "' --dump " +
                  (dir / (std::string(run_name) + ".txt")).string() + " --dump-cells " +
                  (dir / (std::string(run_name) + ".cells")).string() + " --sound-log " +
                  (dir / (std::string(run_name) + ".sound")).string()),
              0);
  }
  EXPECT_EQ(read_file(dir / "a.cells"), read_file(dir / "b.cells"));
  EXPECT_EQ(read_file(dir / "a.sound"), read_file(dir / "b.sound"));
  EXPECT_NE(read_file(dir / "a.txt").find("Searching"), std::string::npos);
  EXPECT_GT(read_file(dir / "a.sound").size(), 0u);
}

struct RunResult {
  int status;
  std::string errors;  // what the run wrote to stderr
};

// `environment`: "NAME=value ..." set for the run.
RunResult run_capturing(const std::string& arguments, const fs::path& dir,
                        const std::string& environment = "") {
  const fs::path errors = dir / "stderr.txt";
  const std::string command = environment + " " + TARNWICK_BINARY + " " + arguments +
                              " >/dev/null 2>'" + errors.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(errors)};
}

// Every usage mistake ends the run at once with status 2 and one line saying what is wrong.
TEST(HeadlessRun, UsageMistakesExitTwoWithOneLine) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  tw::testing::write_file(dir / "a-file", "x");
  tw::testing::write_file(dir / "keys-big", std::string(2 * 1024 * 1024, 'x'));
  fs::create_directories(dir / "keys-dir");
  const std::string headless = "--headless --home " + home.string() + " ";
  struct Case {
    std::string arguments;
    std::string said;  // part of the one line
  };
  const Case cases[] = {
      {headless + "--keys '{NoSuchKey}'", "unknown key"},
      {"--frontend nowhere", "--frontend"},
      {"--frontend terminal --keys x", "--keys"},
      {"--no-such-option", "--no-such-option"},
      {headless + "--seed many", "--seed"},
      {headless + "--seed ''", "--seed: needs a value"},
      {headless + "--keys-file ''", "--keys-file: needs a value"},
      {headless + "--dump ''", "--dump: needs a value"},
      {headless + "--keys-file " + (dir / "keys-dir").string(), "not a regular file"},
      {headless + "--keys-file /dev/zero", "not a regular file"},
      {headless + "--keys-file " + (dir / "keys-big").string(), "larger than"},
      {headless + "--keys-file " + (dir / "no-such-file").string(), "not a regular file"},
      {"--headless --keys x --home ''", "--home"},
      {"--headless --keys x --home " + (dir / "a-file").string(), "not a directory"},
      {"--headless --keys x --home /dev/null", "not a directory"},
  };
  for (const Case& c : cases) {
    const RunResult result = run_capturing(c.arguments, dir);
    EXPECT_EQ(result.status, 2) << c.arguments << ": " << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1)
        << c.arguments << ": " << result.errors;
    EXPECT_NE(result.errors.find(c.said), std::string::npos)
        << c.arguments << ": " << result.errors;
  }
  EXPECT_FALSE(fs::exists(home)) << "a usage mistake filled the home";
  EXPECT_EQ(run("--version"), 0);
}

// A damaged or unreadable settings file stops the program, shown on its screen (where a user
// who started the window sees it) and on stderr, naming the file and the line.
TEST(HeadlessRun, ADamagedSettingsFileIsShownOnTheScreenAndOnStderr) {
  const fs::path dir = tw::testing::fresh_test_directory();
  struct Case {
    const char* file;
    std::string content;
    std::string said;
  };
  const Case cases[] = {
      {"tarnwick.ini", "# printing\nprinter_command lp\n", "tarnwick.ini:2"},
      {"tarnwick.ini", "printer_time_limit = forever\n", "tarnwick.ini:1"},
      {"drives.txt", "A: floppy\nB floppy\n", "drives.txt line 2"},
      {"tarnwick.ini", "", "tarnwick.ini: not a readable file"},  // a directory of that name
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path home = dir / ("home" + std::to_string(++n));
    ASSERT_EQ(run("--headless --home " + home.string() + " --keys x"), 0);  // fills the home
    fs::remove(home / c.file);
    if (c.content.empty())
      fs::create_directories(home / c.file);
    else
      tw::testing::write_file(home / c.file, c.content);
    const fs::path dump = dir / "screen.txt";
    const RunResult result = run_capturing(
        "--headless --home " + home.string() + " --keys x --dump " + dump.string(), dir);
    EXPECT_EQ(result.status, 1) << c.said;
    EXPECT_NE(result.errors.find(c.said), std::string::npos) << result.errors;
    const std::string screen = read_file(dump);
    EXPECT_NE(screen.find("a settings file is damaged"), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
  }
}

// The machine's settings file (TARNWICK_SYSTEM_SETTINGS in place of /etc/tarnwick/tarnwick.ini)
// is read at every start: damaged, it stops the program as the home's own file does.
TEST(HeadlessRun, TheMachinesSettingsFileIsReadAtStart) {
  const fs::path dir = tw::testing::fresh_test_directory();
  tw::testing::write_file(dir / "system.ini", "mute = yes\nmute = no\n");
  const std::string run_home = "--headless --keys x --home " + (dir / "home").string();
  const std::string environment = "TARNWICK_SYSTEM_SETTINGS=" + (dir / "system.ini").string();
  const RunResult damaged = run_capturing(run_home, dir, environment);
  EXPECT_EQ(damaged.status, 1) << damaged.errors;
  EXPECT_NE(damaged.errors.find((dir / "system.ini").string() + ":2: mute is set twice"),
            std::string::npos)
      << damaged.errors;
  tw::testing::write_file(dir / "system.ini", "mute = yes\n");
  const RunResult good = run_capturing(run_home, dir, environment);
  EXPECT_EQ(good.status, 0) << good.errors;
}
}  // namespace

namespace {

// What the run leaves behind is its result: an output that could not be written fails the run.
TEST(HeadlessRun, OutputThatCannotBeWrittenFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  const std::filesystem::path home = tw::testing::fresh_test_directory();
  for (const char* option : {"--dump", "--dump-cells", "--sound-log", "--screenshot"}) {
    EXPECT_NE(run("--headless --home " + home.string() + " --keys x " + option + " /dev/full"), 0)
        << option;
  }
  EXPECT_EQ(run("--headless --home " + home.string() + " --keys x --dump " +
                (home / "page.txt").string()),
            0);
}

}  // namespace

namespace {

// --printer never deletes what the user named: the file is made, or what it held replaced, only by
// a byte printed, and a directory of that name is a mistake told at the start.
TEST(HeadlessRun, ThePrinterFileIsWrittenOnlyByAPrint) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  const std::string no_print = "{Esc}", print_introduction = "{Esc}{Enter}p{Enter}";
  fs::create_directories(dir / "empty folder");
  const RunResult folder =
      run_capturing("--headless --home " + home.string() + " --keys x --printer '" + dir.string() +
                        "/empty folder'",
                    dir);
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.errors.find("empty folder: a directory, not a file"), std::string::npos)
      << folder.errors;
  EXPECT_TRUE(fs::is_directory(dir / "empty folder"));

  const struct Case {
    const char* what;
    bool there_before;
    std::string keys;
  } cases[] = {
      {"a file of the user's, nothing printed", true, no_print},
      {"no file, nothing printed", false, no_print},
      {"a file of the user's, a print", true, print_introduction},
      {"no file, a print", false, print_introduction},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path printer = dir / ("CONFIG.KTB." + std::to_string(++n));
    if (c.there_before) tw::testing::write_file(printer, "the user's own file");
    fs::remove_all(home / "prints");
    ASSERT_EQ(run("--headless --home " + home.string() + " --keys '" + c.keys + "' --printer " +
                  printer.string()),
              0)
        << c.what;
    std::string printed;
    std::error_code no_prints;
    for (const auto& entry : fs::directory_iterator(home / "prints", no_prints))
      if (entry.path().extension() == ".prn") printed = read_file(entry.path());
    if (c.keys == no_print) {
      EXPECT_EQ(fs::exists(printer), c.there_before) << c.what;
      if (c.there_before) {
        EXPECT_EQ(read_file(printer), "the user's own file") << c.what;
      }
    } else {
      ASSERT_FALSE(printed.empty()) << c.what;
      EXPECT_EQ(read_file(printer), printed) << c.what;
    }
  }
}

}  // namespace
