// The Debian package as scripts/package leaves it: its contents and dependencies read with
// dpkg-deb, and the program unpacked into a scratch root with dpkg -x and started there. The
// tests skip when the package has not been built (TARNWICK_DEB names another one to check).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::read_file;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The standard output of a command, and whether it ended with status 0.
bool output_of(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path built_package() {
  if (const char* named = std::getenv("TARNWICK_DEB"); named && *named) return named;
  return fs::path(TARNWICK_SOURCE_DIR) / "build-package" /
         ("tarnwick_" + std::string(TARNWICK_VERSION) + "_amd64.deb");
}

struct DebianPackage : ::testing::Test {
  fs::path deb = built_package();
  void SetUp() override {
    if (!fs::exists(deb)) GTEST_SKIP() << "no package built (scripts/package): " << deb;
  }
};

TEST_F(DebianPackage, HoldsTheProgramItsFilesADesktopEntryAnIconAndTheManual) {
  std::string listing;
  ASSERT_TRUE(output_of("dpkg-deb -c " + quoted(deb), listing));
  for (const char* path :
       {"./usr/bin/tarnwick", "./usr/share/tarnwick/CONFIG.KTB",
        "./usr/share/tarnwick/data/Intro.NTS", "./usr/share/applications/tarnwick.desktop",
        "./usr/share/icons/hicolor/scalable/apps/tarnwick.svg",
        "./usr/share/man/man1/tarnwick.1.gz"})
    EXPECT_NE(listing.find(std::string(path) + "\n"), std::string::npos) << path;
  EXPECT_EQ(listing.find(".stamp"), std::string::npos);
}

TEST_F(DebianPackage, DependsOnTheRuntimeLibrariesAndFontsOnly) {
  std::string fields;
  ASSERT_TRUE(output_of("dpkg-deb -f " + quoted(deb) + " Package Architecture Depends", fields));
  EXPECT_NE(fields.find("Package: tarnwick\n"), std::string::npos) << fields;
  EXPECT_NE(fields.find("Architecture: amd64\n"), std::string::npos) << fields;
  for (const char* needed :
       {"libsdl2-2.0-0", "libncursesw6", "libcairo2", "libpng16-16", "fonts-dejavu-core",
        "fonts-dejavu-extra", "libespeak-ng1", "espeak-ng-data"})
    EXPECT_NE(fields.find(needed), std::string::npos) << needed << "\n" << fields;
  // Nothing for building: no headers, no compiler, and no console-data (its fonts are built in).
  for (const char* unwanted : {"-dev", "console-data", "cmake", "g++", "libgtest"})
    EXPECT_EQ(fields.find(unwanted), std::string::npos) << unwanted << "\n" << fields;
}

TEST_F(DebianPackage, TheUnpackedProgramStartsAtTheMainMenu) {
  const fs::path root = tw::testing::fresh_test_directory();
  std::string ignored;
  ASSERT_TRUE(output_of("dpkg -x " + quoted(deb) + " " + quoted(root / "root"), ignored));
  const fs::path home = root / "student";
  const std::string run = quoted(root / "root/usr/bin/tarnwick") + " --headless --home " +
                          quoted(home) + " --keys ' ' --dump " + quoted(root / "screen.txt");
  ASSERT_TRUE(output_of(run, ignored));
  EXPECT_NE(read_file(root / "screen.txt").find("MAIN MENU"), std::string::npos);
  EXPECT_TRUE(fs::exists(home / "data" / "Intro.NTS"));
  fs::remove_all(root);
}

// What Debian expects of a package: a machine-readable copyright, a compressed changelog, and a
// description whose lines fit 80 columns.
TEST_F(DebianPackage, CarriesItsCopyrightAndChangelogAndAWrappedDescription) {
  std::string listing;
  ASSERT_TRUE(output_of("dpkg-deb -c " + quoted(deb), listing));
  for (const char* path :
       {"./usr/share/doc/tarnwick/copyright", "./usr/share/doc/tarnwick/changelog.gz"})
    EXPECT_NE(listing.find(std::string(path) + "\n"), std::string::npos) << path;
  std::string copyright;
  ASSERT_TRUE(output_of(
      "dpkg-deb --fsys-tarfile " + quoted(deb) + " | tar -xO ./usr/share/doc/tarnwick/copyright",
      copyright));
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u)
      << copyright;
  std::string changelog;
  ASSERT_TRUE(output_of("dpkg-deb --fsys-tarfile " + quoted(deb) +
                            " | tar -xO ./usr/share/doc/tarnwick/changelog.gz | gzip -dc",
                        changelog));
  EXPECT_EQ(changelog.rfind("tarnwick (" + std::string(TARNWICK_VERSION) + ")", 0), 0u)
      << changelog;
  std::string description;
  ASSERT_TRUE(output_of("dpkg-deb -f " + quoted(deb) + " Description", description));
  std::istringstream lines(description);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_GT(count, 1) << description;
}

}  // namespace
