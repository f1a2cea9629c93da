// The program run headless as a script would run it: the built binary, a temporary home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path fresh_dir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("tw_headless_" + name + "_" +
                                                    std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

int run(const std::string& arguments) {
  const std::string command = std::string(TARNWICK_BINARY) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameRun) {
  const fs::path dir = fresh_dir("repeat");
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
  const fs::path home = fresh_dir("args");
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
  const std::filesystem::path home = fresh_dir("full");
  for (const char* option : {"--dump", "--dump-cells", "--sound-log", "--screenshot"}) {
    EXPECT_NE(run("--headless --home " + home.string() + " --keys x " + option + " /dev/full"), 0)
        << option;
  }
  EXPECT_EQ(run("--headless --home " + home.string() + " --keys x --dump " +
                (home / "page.txt").string()),
            0);
}

}  // namespace
