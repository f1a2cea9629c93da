// The Debian package as scripts/package leaves it: its contents and dependencies read with
// dpkg-deb, and the program unpacked into a scratch root with dpkg -x and started there. The
// tests skip when the package has not been built (TARNWICK_DEB names another one to check). The
// copyright file it carries is checked from its source, packaging/copyright, in every build.

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
        "./usr/share/man/man1/tarnwick.1.gz", "./usr/bin/tarnwick-class",
        "./usr/share/tarnwick-class/site/index.html",
        "./usr/share/tarnwick-class/site/teacher.html", "./usr/share/man/man1/tarnwick-class.1.gz"})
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

// The machine's settings come as a conffile, which an upgrade keeps as the teacher changed it, and
// the unpacked program reads them (pointed at the unpacked copy): every key there is a comment,
// so it starts as without it.
TEST_F(DebianPackage, ShipsTheMachinesSettingsAsAConffile) {
  std::string listing;
  ASSERT_TRUE(output_of("dpkg-deb -c " + quoted(deb), listing));
  EXPECT_NE(listing.find("./etc/tarnwick/tarnwick.ini\n"), std::string::npos) << listing;
  std::string conffiles;
  ASSERT_TRUE(output_of("dpkg-deb -I " + quoted(deb) + " conffiles", conffiles));
  EXPECT_EQ(conffiles, "/etc/tarnwick/tarnwick.ini\n");
  const fs::path root = tw::testing::fresh_test_directory();
  std::string ignored;
  ASSERT_TRUE(output_of("dpkg -x " + quoted(deb) + " " + quoted(root / "root"), ignored));
  const std::string run =
      "TARNWICK_SYSTEM_SETTINGS=" + quoted(root / "root/etc/tarnwick/tarnwick.ini") + " " +
      quoted(root / "root/usr/bin/tarnwick") + " --headless --home " + quoted(root / "student") +
      " --keys ' ' --dump " + quoted(root / "screen.txt");
  ASSERT_TRUE(output_of(run, ignored));
  EXPECT_NE(read_file(root / "screen.txt").find("MAIN MENU"), std::string::npos);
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
  // The copyright the package carries is its source's, which the tests below read.
  EXPECT_EQ(copyright, read_file(fs::path(TARNWICK_SOURCE_DIR) / "packaging" / "copyright"));
}

// The licence each installed file comes under: the program's code MIT (Expat), the delivered
// content CC BY-SA 4.0, the fonts built into the program GPL-2.
struct InstalledFileLicence {
  const char* path;
  const char* licence;
};
const InstalledFileLicence installed_file_licences[] = {
    {"usr/share/tarnwick/data/Compet.NTS", "CC-BY-SA-4.0"},
    {"usr/share/tarnwick/data/BORDATA.DTA", "CC-BY-SA-4.0"},
    {"usr/share/tarnwick/KTB.pic", "CC-BY-SA-4.0"},
    {"usr/share/tarnwick/CONFIG.KTB", "CC-BY-SA-4.0"},
    {"usr/share/icons/hicolor/scalable/apps/tarnwick.svg", "CC-BY-SA-4.0"},
    {"usr/bin/tarnwick", "Expat and CC-BY-SA-4.0 and GPL-2"},
    {"usr/share/man/man1/tarnwick.1.gz", "Expat"},
    {"usr/share/applications/tarnwick.desktop", "Expat"},
    {"usr/share/doc/tarnwick/changelog.gz", "Expat"},
};

TEST_F(DebianPackage, HoldsEveryFileItsCopyrightNamesALicenceFor) {
  std::string listing;
  ASSERT_TRUE(output_of("dpkg-deb -c " + quoted(deb), listing));
  for (const InstalledFileLicence& file : installed_file_licences)
    EXPECT_NE(listing.find("./" + std::string(file.path) + "\n"), std::string::npos) << file.path;
}

// A machine-readable copyright file's paragraphs, each field's value with its continuation lines
// (a lone "." an empty line), the leading blank of each taken off.
using Paragraph = std::map<std::string, std::string>;

std::vector<Paragraph> copyright_paragraphs(const std::string& text) {
  std::vector<Paragraph> paragraphs(1);
  std::string field;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
      continue;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      const std::string rest = line.substr(1);
      paragraphs.back()[field] += "\n" + (rest == "." ? std::string() : rest);
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      ADD_FAILURE() << "a line that is no field: " << line;
      continue;
    }
    field = line.substr(0, colon);
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    paragraphs.back()[field] = value == std::string::npos ? "" : line.substr(value);
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

// The first line of a field's value: a License field's name before the licence's text.
std::string first_line(const std::string& value) { return value.substr(0, value.find('\n')); }

// The words of a text, one blank between each.
std::string words_of(const std::string& text) {
  std::istringstream in(text);
  std::string words;
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

// The licence of `path`: that of the last Files paragraph with a pattern that matches it ("*"
// matches "/" too).
std::string licence_of(const std::vector<Paragraph>& paragraphs, const std::string& path) {
  std::string licence;
  for (const Paragraph& paragraph : paragraphs) {
    const auto files = paragraph.find("Files");
    if (files == paragraph.end()) continue;
    std::istringstream patterns(files->second);
    for (std::string pattern; patterns >> pattern;)
      if (::fnmatch(pattern.c_str(), path.c_str(), 0) == 0) licence = paragraph.at("License");
  }
  return first_line(licence);
}

struct CopyrightFile : ::testing::Test {
  std::vector<Paragraph> paragraphs =
      copyright_paragraphs(read_file(fs::path(TARNWICK_SOURCE_DIR) / "packaging" / "copyright"));
  std::string licence_file = read_file(fs::path(TARNWICK_SOURCE_DIR) / "LICENSE");

  // The text of the stand-alone License paragraph of `name`, or "" when there is none.
  std::string licence_text(const std::string& name) const {
    for (const Paragraph& paragraph : paragraphs)
      if (!paragraph.count("Files") && paragraph.count("License")) {
        const std::string& licence = paragraph.at("License");
        if (first_line(licence) == name) return licence.substr(name.size());
      }
    return "";
  }
};

TEST_F(CopyrightFile, GivesEachInstalledFileItsLicence) {
  ASSERT_FALSE(paragraphs.empty());
  EXPECT_EQ(paragraphs.front().count("Format"), 1u);
  for (const InstalledFileLicence& file : installed_file_licences)
    EXPECT_EQ(licence_of(paragraphs, file.path), file.licence) << file.path;
  for (const Paragraph& paragraph : paragraphs) {
    if (!paragraph.count("Files")) continue;
    EXPECT_TRUE(paragraph.count("Copyright") &&
                paragraph.at("Copyright").find("The Tarnwick developers") != std::string::npos)
        << paragraph.at("Files");
  }
}

// Each licence a Files paragraph names has its text in a paragraph of its own: the MIT and CC BY-SA
// texts in full, word for word those of LICENSE, and GPL-2 by the place Debian keeps it.
TEST_F(CopyrightFile, CarriesTheTextOfEachLicenceItNames) {
  struct Licence {
    const char* name;
    std::vector<std::string> words;  // parts of its text
    bool as_in_licence_file;
  };
  const Licence licences[] = {
      {"Expat",
       {"Permission is hereby granted, free of charge, to any person obtaining a copy",
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND"},
       true},
      {"CC-BY-SA-4.0",
       {"Creative Commons Attribution-ShareAlike 4.0 International Public License",
        "Section 4 -- Sui Generis Database Rights.", "Section 8 -- Interpretation.",
        "Creative Commons may be contacted at creativecommons.org."},
       true},
      {"GPL-2", {"/usr/share/common-licenses/GPL-2"}, false},
  };
  const std::string licence_file_words = words_of(licence_file);
  for (const Licence& licence : licences) {
    SCOPED_TRACE(licence.name);
    const std::string text = words_of(licence_text(licence.name));
    for (const std::string& words : licence.words)
      EXPECT_NE(text.find(words_of(words)), std::string::npos) << words;
    if (licence.as_in_licence_file) {
      EXPECT_NE(licence_file_words.find(text), std::string::npos);
    }
  }
  // No licence named in a Files paragraph is left without its text.
  for (const Paragraph& paragraph : paragraphs) {
    if (!paragraph.count("Files")) continue;
    std::istringstream names(first_line(paragraph.at("License")));
    for (std::string name; names >> name;) {
      if (name == "and" || name == "or") continue;
      EXPECT_FALSE(licence_text(name).empty()) << name << " in " << paragraph.at("Files");
    }
  }
}

}  // namespace
