// Printouts go where a student looks: "Tarnwick" in the user's documents folder when there is one,
// else the home's "prints", or the folder that prints_folder in tarnwick.ini names; the screen
// names the folder as the student finds it.
#include "host/prints_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/scoped_environment.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;

// A user of their own for the test: $HOME and the folder of user-dirs.dirs.
struct PrintsFolderTest : ::testing::Test {
  fs::path user = testing::fresh_test_directory() / "ann";
  fs::path home = user / ".local" / "share" / "tarnwick";
  ScopedEnvironment user_home{"HOME", user.c_str()};
  ScopedEnvironment config_home{"XDG_CONFIG_HOME", (user / ".config").c_str()};
  ScopedEnvironment no_documents_named{"XDG_DOCUMENTS_DIR", nullptr};

  void user_dirs(const std::string& text) {
    testing::write_file(user / ".config" / "user-dirs.dirs", text);
  }
};

TEST_F(PrintsFolderTest, TheDocumentsFolderWhenThereIsOneElseTheHomesPrints) {
  fs::create_directories(user / "Dokumente");
  fs::create_directories(user / "My Papers");
  const struct Case {
    const char* what;
    std::string user_dirs;  // empty: no user-dirs.dirs
    fs::path folder;
    std::string shown;
  } cases[] = {
      {"no user folders named", "", home / "prints", "~/.local/share/tarnwick/prints"},
      {"documents in the home",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       user / "Dokumente" / "Tarnwick", "~/Dokumente/Tarnwick"},
      {"an absolute path with a blank", "XDG_DOCUMENTS_DIR=\"" + user.string() + "/My Papers\"\n",
       user / "My Papers" / "Tarnwick", "~/My Papers/Tarnwick"},
      {"the last line counts",
       "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       user / "Dokumente" / "Tarnwick", "~/Dokumente/Tarnwick"},
      {"a folder that is not there", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", home / "prints",
       "~/.local/share/tarnwick/prints"},
      {"the home itself: none", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home / "prints",
       "~/.local/share/tarnwick/prints"},
      {"a value of another shape", "XDG_DOCUMENTS_DIR=$HOME/Dokumente\n", home / "prints",
       "~/.local/share/tarnwick/prints"},
  };
  for (const Case& c : cases) {
    fs::remove_all(user / ".config");
    if (!c.user_dirs.empty()) user_dirs(c.user_dirs);
    const PrintsFolder prints = choose_prints_folder(home, std::nullopt);
    EXPECT_EQ(prints.path, c.folder) << c.what;
    EXPECT_EQ(prints.shown, c.shown) << c.what;
  }
}

TEST_F(PrintsFolderTest, TheSettingChoosesAnotherFolder) {
  fs::create_directories(user / "Documents");
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  const struct Case {
    std::string setting;
    fs::path folder;
    std::string shown;
  } cases[] = {
      {"~/Printouts", user / "Printouts", "~/Printouts"},
      {"/srv/class 4/prints", "/srv/class 4/prints", "/srv/class 4/prints"},
      {"handouts", home / "handouts", "~/.local/share/tarnwick/handouts"},
      {"", user / "Documents" / "Tarnwick", "~/Documents/Tarnwick"},
  };
  for (const Case& c : cases) {
    const PrintsFolder prints = choose_prints_folder(home, c.setting);
    EXPECT_EQ(prints.path, c.folder) << c.setting;
    EXPECT_EQ(prints.shown, c.shown) << c.setting;
  }
}

// A folder outside the user's home is shown whole; without $HOME nothing is "~".
TEST_F(PrintsFolderTest, PathsOutsideTheHomeAreShownWhole) {
  EXPECT_EQ(shown_path("/media/stick/prints"), "/media/stick/prints");
  EXPECT_EQ(shown_path(user.string() + "sville/prints"), user.string() + "sville/prints");
  EXPECT_EQ(shown_path(user / "a" / ".." / "b"), "~/b");
  ScopedEnvironment no_home("HOME", nullptr);
  EXPECT_EQ(shown_path(user / "b"), (user / "b").string());
}

// The program run by a student with a documents folder: the printout and its PDF are there, the
// screen says so as the student finds it, and a job file left alone there gets its PDF at the next
// start.
TEST_F(PrintsFolderTest, TheProgramPrintsIntoTheDocumentsFolderAndSaysWhere) {
  fs::create_directories(user / "Documents");
  user_dirs("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  const fs::path prints = user / "Documents" / "Tarnwick", dump = user / "screen.txt";
  const auto run = [&](const std::string& keys) {
    const std::string command = "HOME='" + user.string() + "' XDG_CONFIG_HOME='" +
                                (user / ".config").string() + "' " + TARNWICK_BINARY +
                                " --headless --home '" + home.string() + "' --keys '" + keys +
                                "' --dump '" + dump.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(run("{Esc}{Enter}p{Enter}"), 0);
  fs::path pdf;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(prints, ec))
    if (entry.path().extension() == ".pdf") pdf = entry.path();
  ASSERT_FALSE(pdf.empty()) << "no PDF in " << prints;
  fs::path job_file = pdf;
  job_file.replace_extension(".prn");
  EXPECT_TRUE(fs::exists(job_file));
  EXPECT_FALSE(fs::exists(home / "prints"));
  const std::string screen = testing::read_file(dump);
  EXPECT_NE(screen.find(" Saved in ~/Documents/Tarnwick/" + pdf.filename().string() + " "),
            std::string::npos)
      << screen;

  fs::remove(pdf);  // a kill between the namings of the two
  ASSERT_EQ(run("x"), 0);
  EXPECT_NE(testing::read_file(pdf).find("/Title (Tarnwick - Introduction)"), std::string::npos);
}

}  // namespace
}  // namespace tw
