#include "host/home_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::write_file;

// A delivered tree as the data builder leaves it, and a place for homes.
struct HomeDirectoryTest : ::testing::Test {
  fs::path root = testing::fresh_test_directory();
  fs::path delivered = root / "delivered";
  fs::path home = root / "users" / "tarnwick";

  void SetUp() override {
    fs::create_directories(delivered / "data");
    write_file(delivered / "CONFIG.KTB", "config");
    write_file(delivered / "KTB.pic", "picture");
    write_file(delivered / "data" / "CH1.PLT", "notes");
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
  EXPECT_NE(notices.str().find("CONFIG.KTB"), std::string::npos);
}

TEST_F(HomeDirectoryTest, AHomeWithFilesRunsWithoutADelivery) {
  fs::create_directories(home);
  write_file(home / "CONFIG.KTB", "mine");
  prepare_home(home, root / "nowhere");
  EXPECT_EQ(read_file(home / "CONFIG.KTB"), "mine");
}

TEST_F(HomeDirectoryTest, MissingDeliveredTreeIsAnError) {
  EXPECT_THROW(prepare_home(home, root / "nowhere"), std::runtime_error);
}

// Sets an environment variable for one test and restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ScopedCurrentDirectory {
 public:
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
    ScopedEnvironment data_home("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(default_home(), root / "xdg" / "tarnwick");
  }
  {
    ScopedEnvironment data_home("XDG_DATA_HOME", nullptr);
    ScopedEnvironment user_home("HOME", (root / "user").c_str());
    EXPECT_EQ(default_home(), root / "user" / ".local" / "share" / "tarnwick");
  }
  {
    ScopedEnvironment data_home("XDG_DATA_HOME", "relative/dir");  // ignored, as it must be absolute
    ScopedEnvironment user_home("HOME", (root / "user").c_str());
    EXPECT_EQ(default_home(), root / "user" / ".local" / "share" / "tarnwick");
  }
  // A copy of the program's files in the current directory is used where it lies.
  write_file(elsewhere / "Config.Ktb", "config");
  ScopedEnvironment data_home("XDG_DATA_HOME", (root / "xdg").c_str());
  EXPECT_EQ(fs::canonical(default_home()), fs::canonical(elsewhere));
}

}  // namespace
}  // namespace tw
