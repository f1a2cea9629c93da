#include "host/home_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "support/files.h"
#include "support/scoped_environment.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::write_file;

// A delivered tree as the data builder leaves it, and a place for homes.
struct HomeDirectoryTest : ::testing::Test {
  // The other two paths are built from root, so it must be declared first.
  fs::path root = testing::fresh_test_directory();
  fs::path delivered = root / "delivered";
  fs::path home = root / "users" / "tarnwick";

  void SetUp() override {
    fs::create_directories(delivered / "data");
    write_file(delivered / "CONFIG.KTB", "config");
    write_file(delivered / "KTB.pic", "picture");
    write_file(delivered / "data" / "CH1.PLT", "notes");
    // Present only in the delivery: a filled home must not contain it.
    write_file(delivered / ".stamp", "");
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(HomeDirectoryTest, FirstRunCopiesTheDeliveredTree) {
  prepare_home(home, delivered);
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
  EXPECT_EQ(read_file(home / "KTB.pic"), "picture");
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "notes");
  EXPECT_FALSE(fs::exists(home / ".stamp"));
  // Nothing is left beside the home.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.parent_path()), fs::directory_iterator()), 1);
}

// The id of a process that has ended.
pid_t dead_process() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream buffers the child inherited from the test runner,
  // which would otherwise run or be flushed twice.
  if (child == 0) ::_exit(0);
  // Until it is waited for, an ended child remains as a zombie whose id still counts as existing,
  // so the wait is what makes the id dead.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// At start the temporary files of killed runs go, and only those: a live process's, and files that
// merely look alike, stay.
TEST_F(HomeDirectoryTest, LeftoversOfDeadRunsAreRemovedAtStart) {
  prepare_home(home, delivered);
  const std::string dead = std::to_string(dead_process());
  const std::string live = std::to_string(::getpid());
  struct Case {
    fs::path path;
    bool removed;
  };
  const Case cases[] = {
      {home / (".CONFIG.KTB." + dead + ".0.tmp"), true},
      {home / (".screen.pic." + dead + ".17.tmp"), true},
      {home / "prints" / (".notes-20261220-193012.prn." + dead + ".3.tmp"), true},
      {home / "data" / (".clues." + dead + ".1.tmp"), true},
      {home / (".CONFIG.KTB." + live + ".0.tmp"), false},
      {home / ("CONFIG.KTB." + dead + ".0.tmp"), false},             // not hidden
      {home / (".CONFIG.KTB." + dead + ".x.tmp"), false},            // no counter
      {home / (".notes." + dead + ".0.txt"), false},                 // no temporary file
      {home / "notes" / (".CONFIG.KTB." + dead + ".0.tmp"), false},  // a folder not looked in
  };
  for (const Case& c : cases) write_file(c.path, "left");
  prepare_home(home, delivered);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.path), !c.removed) << c.path;
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
}

// Staging folders of killed first starts go when a start fills the home, and after, while the home
// is marked because its filling start saw another start's staging folder; a live start's, and
// another home's, stay. A filled home unmarked is not looked beside (its parent may be large).
TEST_F(HomeDirectoryTest, StagingFoldersOfDeadFirstStartsAreRemoved) {
  const std::string dead = std::to_string(dead_process());
  const std::string live = std::to_string(::getppid());
  const fs::path users = root / "users";
  const fs::path dead_staging = users / (".tarnwick.filling-" + dead);
  const fs::path live_staging = users / (".tarnwick.filling-" + live);
  const fs::path others = users / (".other.filling-" + dead);
  const fs::path marker = home / ".tarnwick-check-staging";
  for (const fs::path& folder : {dead_staging, live_staging, others})
    write_file(folder / "CONFIG.KTB", "left");

  prepare_home(home, delivered);  // the first start: it fills the home, and sees a live staging
  EXPECT_FALSE(fs::exists(dead_staging));
  EXPECT_TRUE(fs::exists(live_staging));
  EXPECT_TRUE(fs::exists(others));
  EXPECT_TRUE(fs::exists(marker));

  // The live start is killed: its folder goes at the next start, and the marker with it.
  fs::rename(live_staging, dead_staging);
  prepare_home(home, delivered);
  EXPECT_FALSE(fs::exists(dead_staging));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(fs::exists(others));

  write_file(dead_staging / "CONFIG.KTB", "left");
  prepare_home(home, delivered);  // unmarked: not looked for
  EXPECT_TRUE(fs::exists(dead_staging));
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
}

TEST_F(HomeDirectoryTest, AnEmptyHomeIsFilled) {
  fs::create_directories(home);
  prepare_home(home, delivered);
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "notes");
}

TEST_F(HomeDirectoryTest, AHomeWithFilesKeepsItsOwnAndReceivesTheMissingOnes) {
  fs::create_directories(home);
  write_file(home / "CONFIG.KTB", "mine");
  std::ostringstream notices;
  prepare_home(home, delivered, notices);
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "mine");
  EXPECT_EQ(read_file(home / "KTB.pic"), "picture");
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "notes");
  // The kept file differs from the delivered one, "mine" against "config", so the notices must
  // name it.
  EXPECT_NE(notices.str().find("CONFIG.KTB"), std::string::npos);
}

TEST_F(HomeDirectoryTest, AHomeWithFilesRunsWithoutADelivery) {
  fs::create_directories(home);
  write_file(home / "CONFIG.KTB", "mine");
  // A missing delivery is tolerated here because the home already has files; with no home either,
  // the same call throws.
  prepare_home(home, root / "nowhere");
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "mine");
}

// Starts at once on a home not yet made (a double click on the first day): one fills it, the
// others find it filled, and every one of them starts.
TEST_F(HomeDirectoryTest, StartsAtOnceOnAMissingHomeAllStartOnOneFilledHome) {
  // A hundred more files lengthen the copying, so that the starts are likelier to overlap.
  for (int i = 0; i < 100; ++i)
    write_file(delivered / "data" / ("PART" + std::to_string(i) + ".NTS"), "part");
  for (int round = 0; round < 10; ++round) {
    fs::remove_all(home);
    // The pipe is a starting gate: nothing is ever written to it, and the children block in read
    // until the last write end is closed.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> starts;
    for (int start = 0; start < 3; ++start) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      // Each child first closes the write end it inherited; while any copy stayed open, read would
      // never see the end of the pipe.
      if (child == 0) {
        ::close(go[1]);
        char byte;
        // The end of the pipe makes read return 0, which leaves the loop; only a read interrupted
        // by a signal is repeated.
        while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        std::ostringstream notices;
        // The child leaves through _exit on each path and so never runs on into the rest of the
        // test. Its status is 1 for an exception, 2 if there were notices and 0 for a silent
        // start.
        try {
          prepare_home(home, delivered, notices);
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(notices.str().empty() ? 0 : 2);
      }
      starts.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // all three go at once
    for (const pid_t child : starts) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_EQ(read_file(home / "data" / "PART99.NTS"), "part");
    EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config");
    EXPECT_EQ(std::distance(fs::directory_iterator(home.parent_path()), fs::directory_iterator()),
              1)
        << "a staging folder was left beside the home";
    if (HasFailure()) return;
  }
}

TEST_F(HomeDirectoryTest, MissingDeliveredTreeIsAnError) {
  EXPECT_THROW(prepare_home(home, root / "nowhere"), std::runtime_error);
}

class ScopedCurrentDirectory {
 public:
  // The old directory is saved in the initialiser list, before the body changes it.
  explicit ScopedCurrentDirectory(const fs::path& directory) : old_(fs::current_path()) {
    fs::current_path(directory);
  }
  ~ScopedCurrentDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST_F(HomeDirectoryTest, DefaultHome) {
  fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  ScopedCurrentDirectory in_elsewhere(elsewhere);
  {
    testing::ScopedEnvironment data_home("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(default_home(), root / "xdg" / "tarnwick");
  }
  {
    testing::ScopedEnvironment data_home("XDG_DATA_HOME", nullptr);
    testing::ScopedEnvironment user_home("HOME", (root / "user").c_str());
    EXPECT_EQ(default_home(), root / "user" / ".local" / "share" / "tarnwick");
  }
  {
    testing::ScopedEnvironment data_home("XDG_DATA_HOME",
                                         "relative/dir");  // ignored, as it must be absolute
    testing::ScopedEnvironment user_home("HOME", (root / "user").c_str());
    EXPECT_EQ(default_home(), root / "user" / ".local" / "share" / "tarnwick");
  }
  // A copy of the program's files in the current directory is used where it lies.
  write_file(elsewhere / "Config.Ktb", "config");
  testing::ScopedEnvironment data_home("XDG_DATA_HOME", (root / "xdg").c_str());
  EXPECT_EQ(fs::canonical(default_home()), fs::canonical(elsewhere));
}

}  // namespace
}  // namespace tw
