/*
 * Checks how DOS-style names are turned into host paths and how whole files are read, written and
 * looked for through them, with the error code each kind of failure gives. The fixture builds a
 * small directory tree before a test and removes it afterwards, so no test sees another's files.
 * Set-up and the look at results on disk go around the FileSystem under test, through
 * std::filesystem and the support helpers. Checks that expect permission bits to refuse access run
 * only when the user is not root, whom those bits do not stop.
 */
#include "console/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/errors.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::error_code_of;
using testing::read_file;
using testing::write_file;

// A home directory with program files and a data folder in mixed case, and a second directory
// for drive D:.
//   root/home/CONFIG.KTB, root/home/Data/Ch1.plt, root/home/Data/Sub/x.txt, root/home/notadir
//   root/other/File.TXT
struct FilesTest : ::testing::Test {
  // Members are initialised in the order declared, so root has to stay ahead of home and other,
  // and home ahead of files.
  fs::path root = testing::fresh_test_directory();
  fs::path home = root / "home";
  fs::path other = root / "other";
  // SetUp creates the directory only after this constructor has run, so constructing a FileSystem
  // must not require its directory to exist.
  FileSystem files{home};

  void SetUp() override {
    fs::create_directories(home / "Data" / "Sub");
    fs::create_directories(other);
    write_file(home / "CONFIG.KTB", "config");
    // The s suffix keeps all 12 bytes of the literal (7, a NUL, 3 and 0x1A); as a plain C string
    // it would end at the NUL after "chapter".
    write_file(home / "Data" / "Ch1.plt", "chapter\0one\x1A"s);
    write_file(home / "Data" / "Sub" / "x.txt", "x");
    write_file(home / "notadir", "file");
    write_file(other / "File.TXT", "other");
    files.map_drive('d', other);
  }
  void TearDown() override {
    // Some tests take the write permission from home, and without it remove_all could not delete
    // the entries in it.
    fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root);
  }
  static bool running_as_root() { return ::geteuid() == 0; }
  // Lists one level only, and sorts because directory_iterator gives no fixed order. Capitals sort
  // before small letters, so CONFIG.KTB comes before Clues.
  std::vector<std::string> names_in(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FilesTest, ResolvesNamesRegardlessOfCaseAndSeparator) {
  struct Case {
    std::string dos_name;
    fs::path expected;  // relative to root
  };
  // A name without a drive belongs to C:, which is home, and a path without a backslash after the
  // colon still starts at the drive's directory. Dots are worked off from left to right:
  // DATA\SUB\..\CH1.PLT goes into Data, into Sub, back to Data and then finds Ch1.plt.
  std::vector<Case> cases = {
      {"config.ktb", "home/CONFIG.KTB"},
      {"CONFIG.KTB", "home/CONFIG.KTB"},
      {"DATA\\CH1.PLT", "home/Data/Ch1.plt"},
      {"data/ch1.plt", "home/Data/Ch1.plt"},
      {"C:\\DATA\\CH1.PLT", "home/Data/Ch1.plt"},
      {"c:data\\ch1.plt", "home/Data/Ch1.plt"},
      {"\\DATA\\CH1.PLT", "home/Data/Ch1.plt"},
      {"DATA\\\\CH1.PLT", "home/Data/Ch1.plt"},
      {"DATA\\.\\CH1.PLT", "home/Data/Ch1.plt"},
      {"DATA\\SUB\\..\\CH1.PLT", "home/Data/Ch1.plt"},
      {"DATA\\..\\CONFIG.KTB", "home/CONFIG.KTB"},
      {"DATA\\SUB\\X.TXT", "home/Data/Sub/x.txt"},
      {"DATA\\NEW.TXT", "home/Data/NEW.TXT"},  // a missing last component kept as spelled
      {"New.Txt", "home/New.Txt"},
      {"D:\\FILE.TXT", "other/File.TXT"},
      {"d:file.txt", "other/File.TXT"},
      {"C:", "home"},
      {"C:\\", "home"},
      {"\\", "home"},
      {"D:", "other"},
  };
  for (const auto& c : cases) {
    // Paths compare component by component, so "C:\" must come out as home without a trailing
    // separator, which would make it a different path.
    EXPECT_EQ(files.resolve(c.dos_name), root / c.expected) << c.dos_name;
  }
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  // Needs a host file system that tells case apart; otherwise this would overwrite CONFIG.KTB
  // instead of adding a second file.
  write_file(home / "config.ktb", "lower");
  EXPECT_EQ(files.resolve("config.ktb"), home / "config.ktb");
  EXPECT_EQ(files.resolve("CONFIG.KTB"), home / "CONFIG.KTB");
  EXPECT_EQ(files.resolve("Config.Ktb"), home / "CONFIG.KTB");  // the first in name order
}

TEST_F(FilesTest, BadNamesAndMissingDirectories) {
  // The directory exists while it is mapped and goes afterwards, so G: is a known drive whose
  // directory is missing.
  fs::create_directories(root / "gone");
  files.map_drive('G', root / "gone");
  fs::remove_all(root / "gone");
  struct Case {
    std::string dos_name;
    int error;
  };
  // "A\x01" and "B" are separate literals because a hex escape takes every hex digit that follows,
  // and \x01B would be read as one character. In DATA\..\..\X the first step up reaches home and
  // the second would leave it, which is refused even though root exists above.
  std::vector<Case> cases = {
      {"", error_code::bad_file_name},
      {"A*B", error_code::bad_file_name},
      {"DATA\\?.PLT", error_code::bad_file_name},
      {"A\0B"s, error_code::bad_file_name},
      {"A\x01"
       "B",
       error_code::bad_file_name},
      {"A|B", error_code::bad_file_name},
      {"DATA\\CH1.PLT:x", error_code::bad_file_name},
      {"1:\\X", error_code::bad_file_name},
      {"E:\\X", error_code::disk_not_ready},  // no directory mapped
      {"G:\\X", error_code::disk_not_ready},  // mapped to a directory that is gone
      {"MISSING\\X", error_code::path_not_found},
      {"NOTADIR\\X", error_code::path_not_found},  // a file is no directory
      {"DATA\\MISSING\\X", error_code::path_not_found},
      {"..\\CONFIG.KTB", error_code::path_not_found},  // never above the drive's directory
      {"\\..\\home\\CONFIG.KTB", error_code::path_not_found},
      {"C:..\\X", error_code::path_not_found},
      {"DATA\\..\\..\\X", error_code::path_not_found},
      {"D:\\..\\home\\CONFIG.KTB", error_code::path_not_found},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the NUL and control bytes, so a failure message shows the whole name.
    EXPECT_EQ(error_code_of([&] { files.resolve(c.dos_name); }), c.error)
        << ::testing::PrintToString(c.dos_name);
  }
}

TEST_F(FilesTest, CodePageBytesBecomeUtf8OnTheHost) {
  write_file(home / "Caf\xC3\xA9.txt", "accent");       // é
  EXPECT_EQ(files.read_file("CAF\x82.TXT"), "accent");  // é in code page 437, name matched
}

TEST_F(FilesTest, ReadFileGivesTheBytesOrTheError) {
  EXPECT_EQ(files.read_file("data\\ch1.plt"), "chapter\0one\x1A"s);  // every byte, NULs too
  EXPECT_EQ(files.read_file("D:FILE.TXT"), "other");
  struct Case {
    std::string dos_name;
    int error;
  };
  // A missing last component in a directory that exists gives file_not_found; a missing directory
  // on the way gives path_not_found.
  std::vector<Case> cases = {
      {"DATA\\NONE.PLT", error_code::file_not_found},
      {"NONE\\CH1.PLT", error_code::path_not_found},
      {"DATA", error_code::path_file_access},  // a directory is no file
      {"", error_code::bad_file_name},
      {"E:X", error_code::disk_not_ready},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_code_of([&] { files.read_file(c.dos_name); }), c.error) << c.dos_name;
  }
  if (!running_as_root()) {
    fs::permissions(home / "CONFIG.KTB", fs::perms::none);
    EXPECT_EQ(error_code_of([&] { files.read_file("CONFIG.KTB"); }), error_code::path_file_access);
  }
}

TEST_F(FilesTest, WriteFileCreatesOrReplacesAndLeavesNoTemporaryFile) {
  files.write_file("config.ktb", "new config");  // replaces CONFIG.KTB, no second file
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "new config");
  files.write_file("Clues", "c\r\n");
  EXPECT_EQ(read_file(home / "Clues"), "c\r\n");
  files.write_file("D:\\OUT.TXT", "");
  EXPECT_TRUE(fs::exists(other / "OUT.TXT"));
  // The exact listing shows two things at once: config.ktb went into the existing CONFIG.KTB, and
  // no helper file stayed behind.
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"CONFIG.KTB", "Clues", "Data", "notadir"}));
}

TEST_F(FilesTest, WriteFileKeepsPermissions) {
  // This is mode 0640. A new file made with 0666 under the common umask 022 would get 0644, so a
  // replacement that did not take over the old mode would be noticed.
  fs::permissions(home / "CONFIG.KTB",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files.write_file("CONFIG.KTB", "x");
  EXPECT_EQ(fs::status(home / "CONFIG.KTB").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilesTest, WriteFileErrors) {
  EXPECT_EQ(error_code_of([&] { files.write_file("NONE\\X.TXT", "x"); }),
            error_code::path_not_found);
  EXPECT_EQ(error_code_of([&] { files.write_file("DATA", "x"); }), error_code::path_file_access);
  EXPECT_EQ(error_code_of([&] { files.write_file("A*.TXT", "x"); }), error_code::bad_file_name);
  // The checks above do not depend on permission bits and have already run for root too; only the
  // rest is skipped.
  if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
  // A read-only file is refused and stays as it was.
  fs::permissions(home / "CONFIG.KTB", fs::perms::owner_read);
  // Renaming a new file over this one would need write permission on the directory only, so the
  // file's own read-only bit has to be respected separately.
  EXPECT_EQ(error_code_of([&] { files.write_file("CONFIG.KTB", "x"); }),
            error_code::permission_denied);
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
  // So is a read-only directory, with nothing left behind in it.
  fs::permissions(home / "CONFIG.KTB", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
  // The file itself is writable here and only its directory is not, yet the write is refused.
  EXPECT_EQ(error_code_of([&] { files.write_file("CONFIG.KTB", "x"); }),
            error_code::permission_denied);
  EXPECT_EQ(error_code_of([&] { files.write_file("NEW.TXT", "x"); }),
            error_code::permission_denied);
  fs::permissions(home, fs::perms::owner_all);
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
  EXPECT_EQ(names_in(home), (std::vector<std::string>{"CONFIG.KTB", "Data", "notadir"}));
}

TEST_F(FilesTest, WriteFileUnlessSameLeavesAFileThatHoldsTheBytes) {
  // The contents are the same whether a file was left alone or replaced by an equal one; the inode
  // number tells the two apart.
  const auto inode_of = [](const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
  };
  struct Case {
    std::string stored;
    std::string bytes;
    bool left_as_it_stands;
  };
  const std::vector<Case> cases = {
      {"config", "config", true},
      {"config", "config\r\n", false},  // longer
      {"config", "confiG", false},      // same length, one byte differs
      {"", "", true},
  };
  for (const auto& c : cases) {
    write_file(home / "CONFIG.KTB", c.stored);
    // Taken after the helper has stored the starting bytes, so only the call under test can change
    // it.
    const auto before = inode_of(home / "CONFIG.KTB");
    files.write_file_unless_same("config.ktb", c.bytes);
    EXPECT_EQ(read_file(home / "CONFIG.KTB"), c.bytes) << c.bytes;
    // For "confiG" over "config" the inode must differ as well: the file is replaced, not
    // rewritten in place.
    EXPECT_EQ(inode_of(home / "CONFIG.KTB") == before, c.left_as_it_stands) << c.bytes;
  }
  files.write_file_unless_same("NEW.TXT", "new");  // a missing file is made
  EXPECT_EQ(read_file(home / "NEW.TXT"), "new");
  if (running_as_root()) GTEST_SKIP() << "permissions do not bind root";
  // Write protection is reported although nothing would change.
  fs::permissions(home / "CONFIG.KTB", fs::perms::owner_read);
  // The last case of the loop left the file with these same bytes, so the error can come only from
  // the missing write permission.
  EXPECT_EQ(error_code_of([&] { files.write_file_unless_same("CONFIG.KTB", ""); }),
            error_code::permission_denied);
  fs::permissions(home / "CONFIG.KTB", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(error_code_of([&] { files.write_file_unless_same("CONFIG.KTB", ""); }),
            error_code::permission_denied);
}

TEST_F(FilesTest, Exists) {
  EXPECT_TRUE(files.exists("config.ktb"));
  EXPECT_TRUE(files.exists("DATA\\SUB\\X.TXT"));
  EXPECT_FALSE(files.exists("DATA\\NONE.TXT"));
  // A missing directory just means no, while a drive that is not ready is still raised as an
  // error.
  EXPECT_FALSE(files.exists("NONE\\X.TXT"));
  EXPECT_EQ(error_code_of([&] { files.exists("E:X"); }), error_code::disk_not_ready);
}

TEST_F(FilesTest, DriveMapFromSettingsFile) {
  fs::create_directories(root / "exams");
  write_file(root / "exams" / "Paper.txt", "paper");
  // One file mixes what the reader must accept: both line endings, blank lines, two comment signs,
  // small and capital drive letters, a blank or a tab after the colon, and blanks at the end. From
  // home, ../exams leads to root/exams.
  write_file(home / "drives.txt",
             "# drives of this machine\r\n"
             "\n"
             "; another comment\n"
             "a: ../exams\n"  // relative to the settings file's directory
             "B:\t" +
                 (root / "other").string() + "  \n");
  FileSystem mapped(home);
  mapped.load_drive_map(home / FileSystem::drive_map_file);
  EXPECT_EQ(mapped.read_file("A:\\PAPER.TXT"), "paper");
  EXPECT_EQ(mapped.read_file("b:file.txt"), "other");
  EXPECT_EQ(mapped.read_file("C:CONFIG.KTB"), "config");

  FileSystem unmapped(home);
  unmapped.load_drive_map(home / "none.txt");  // no settings file: nothing mapped
  EXPECT_EQ(error_code_of([&] { unmapped.resolve("A:X"); }), error_code::disk_not_ready);

  // In turn: no colon, no directory, two letters, a digit for a drive, and no blank after the
  // colon.
  for (const std::string bad : {"D /tmp\n", "D:\n", "DD: /tmp\n", "1: /tmp\n", "D:/tmp\n"}) {
    write_file(home / "bad.txt", "# ok\n" + bad);
    FileSystem failing(home);
    try {
      failing.load_drive_map(home / "bad.txt");
      ADD_FAILURE() << "accepted " << bad;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), error_code::bad_file_name);
      EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tw
