// The program run headless as a script would run it: the built binary, a temporary home.

#include <gtest/gtest.h>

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
    ASSERT_EQ(run("--headless --home " + home.string() + " --seed 7 --keys '" + keys +
                  "' --dump " + (dir / (std::string(run_name) + ".txt")).string() +
                  " --dump-cells " + (dir / (std::string(run_name) + ".cells")).string() +
                  " --sound-log " + (dir / (std::string(run_name) + ".sound")).string()),
              0);
  }
  EXPECT_EQ(read_file(dir / "a.cells"), read_file(dir / "b.cells"));
  EXPECT_EQ(read_file(dir / "a.sound"), read_file(dir / "b.sound"));
  EXPECT_NE(read_file(dir / "a.txt").find("Searching"), std::string::npos);
  EXPECT_GT(read_file(dir / "a.sound").size(), 0u);
}

TEST(HeadlessRun, BadArgumentsEndWithAMessageAndNonZeroStatus) {
  const fs::path home = tw::testing::fresh_test_directory();
  const std::string bad[] = {
      "--headless --home " + home.string() + " --keys '{NoSuchKey}'",
      "--frontend nowhere",
      "--frontend terminal --keys x",
      "--no-such-option",
  };
  for (const auto& arguments : bad) EXPECT_NE(run(arguments), 0) << arguments;
  EXPECT_EQ(run("--version"), 0);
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
