// The program installed with cmake --install into a prefix of its own, the prefix moved elsewhere:
// it finds its delivered files from where it lies and holds nothing of the build tree.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;

// Gives the exit status, or -1 when the command did not exit normally, so a crash never compares
// equal to 0.
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps blanks in a path from splitting the shell word; the path itself must hold no single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Every test gets its own installation: SetUp installs into one folder and renames it, and the
// tests then work only with the renamed copy.
struct InstalledProgram : ::testing::Test {
  // Declared before moved, whose initializer uses it.
  fs::path root = tw::testing::fresh_test_directory();
  fs::path moved = root / "moved";

  void SetUp() override {
    const fs::path prefix = root / "prefix";
    ASSERT_EQ(shell(std::string("'") + TARNWICK_CMAKE + "' --install '" + TARNWICK_BUILD_DIR +
                    "' --prefix " + quoted(prefix) + " >/dev/null"),
              0);
    fs::rename(prefix, moved);  // no path of the install may matter either
  }
  void TearDown() override { fs::remove_all(root); }

  // Leaves the final screen in screen.txt under root and stderr in the given file. The keys stand
  // between single quotes, so they can't contain one.
  int run(const fs::path& home, const std::string& keys, const fs::path& errors) {
    return shell(quoted(moved / "bin" / "tarnwick") + " --headless --home " + quoted(home) +
                 " --keys '" + keys + "' --dump " + quoted(root / "screen.txt") + " 2>" +
                 quoted(errors));
  }
};

TEST_F(InstalledProgram, LaysOutBinAndShare) {
  EXPECT_TRUE(fs::is_regular_file(moved / "bin" / "tarnwick"));
  const fs::path share = moved / "share" / "tarnwick";
  for (const char* name : {"CONFIG.KTB", "KTB.pic", "screen.pic", "tarnwick.ini", "data/CH1.PLT"})
    EXPECT_TRUE(fs::is_regular_file(share / name)) << name;
  EXPECT_FALSE(fs::exists(share / ".stamp"));
}

// The manual page names every option the program takes.
TEST_F(InstalledProgram, TheManualNamesEveryOption) {
  const fs::path manual = moved / "share" / "man" / "man1" / "tarnwick.1.gz";
  ASSERT_TRUE(fs::exists(manual));
  // Unpacks to a separate file, leaving the installed page as it is.
  ASSERT_EQ(shell("gzip -dc " + quoted(manual) + " >" + quoted(root / "tarnwick.1") + " && " +
                  quoted(moved / "bin" / "tarnwick") + " --help >" + quoted(root / "help.txt")),
            0);
  const std::string page = read_file(root / "tarnwick.1");
  const std::string help = read_file(root / "help.txt");
  int options = 0;
  // Walks through each "--" in the help text and takes the letters, digits and hyphens after it as
  // the option's name.
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < help.size() &&
           (std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
      ++end;
    // Two hyphens with no name after them are not an option.
    if (end == at + 2) continue;
    std::string roff;  // the option as the page writes it, each '-' escaped
    // For example, --seed is looked up as \-\-seed.
    for (char c : help.substr(at, end - at)) roff += c == '-' ? "\\-" : std::string(1, c);
    EXPECT_NE(page.find(roff), std::string::npos) << help.substr(at, end - at);
    ++options;
  }
  // Without a minimum count, an empty help text would pass with nothing compared.
  EXPECT_GT(options, 10);
}

TEST_F(InstalledProgram, HoldsNoPathOfTheBuildTree) {
#ifdef TARNWICK_SANITIZED_BUILD
  GTEST_SKIP() << "a sanitizer build keeps its source paths for its reports";
#endif
  const std::string binary = read_file(moved / "bin" / "tarnwick");
  // Searches the raw bytes of the whole binary, so a path inside any embedded string counts.
  for (const std::string tree : {TARNWICK_BUILD_DIR, TARNWICK_SOURCE_DIR})
    EXPECT_EQ(binary.find(tree), std::string::npos) << tree;
}

TEST_F(InstalledProgram, StartsOnAFreshHomeAtTheMainMenu) {
  const fs::path home = root / "student";
  // The home folder does not exist yet; the run has to create and fill it.
  ASSERT_EQ(run(home, " ", root / "errors.txt"), 0) << read_file(root / "errors.txt");
  EXPECT_NE(read_file(root / "screen.txt").find("MAIN MENU"), std::string::npos);
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), read_file(moved / "share/tarnwick/data/CH1.PLT"));
}

TEST_F(InstalledProgram, WithoutItsDeliveredFilesNamesWhereTheyBelong) {
  // With the delivered files gone, the run must fail and name the folder in the moved prefix, not
  // one in the build tree.
  fs::remove_all(moved / "share" / "tarnwick");
  EXPECT_NE(run(root / "student", " ", root / "errors.txt"), 0);
  const std::string errors = read_file(root / "errors.txt");
  EXPECT_NE(errors.find((moved / "share" / "tarnwick").string()), std::string::npos) << errors;
  EXPECT_EQ(errors.find(TARNWICK_BUILD_DIR), std::string::npos) << errors;
}

}  // namespace
