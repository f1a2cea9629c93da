// Starting the built program on homes that are hard to start on: an old home met by several starts
// at once, and a user whose $HOME is no place for one.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/home_upgrade.h"
#include "support/files.h"
#include "support/process_helpers.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tw::testing::read_file;
using tw::testing::write_file;

// The delivered tree the built program fills its homes from.
fs::path delivered_tree() { return fs::path(TARNWICK_BINARY).parent_path() / "delivered"; }

// A home as an older delivery left it: every delivered file still as that delivery gave it (its
// own bytes, recorded in the manifest), and CONFIG.KTB changed by the user.
void make_old_home(const fs::path& home) {
  tw::DeliveryManifest old_manifest = tw::read_manifest(home / tw::delivery_manifest_file);
  for (auto& [name, checksum] : old_manifest) {
    write_file(home / name, "the earlier delivery's " + name + "\n");
    checksum = tw::file_checksum(home / name);
  }
  write_file(home / "CONFIG.KTB", "the user's own configuration\n");
  old_manifest["CONFIG.KTB"] = "0123456789abcdef";  // as delivered before the user changed it
  tw::write_manifest(old_manifest, home / tw::delivery_manifest_file);
}

TEST(HomeStart, StartsAtOnceOnAnOldHomeLeaveItWhollyUpgraded) {
  const fs::path dir = tw::testing::fresh_test_directory();
  const fs::path home = dir / "home";
  ASSERT_EQ(std::system((std::string(TARNWICK_BINARY) + " --headless --keys x --home '" +
                         home.string() + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  const tw::DeliveryManifest delivery = tw::manifest_of_delivery(delivered_tree());
  ASSERT_GT(delivery.size(), 10u);
  for (int round = 0; round < 8; ++round) {
    make_old_home(home);
    const int starts = 2 + round % 2;
    std::vector<pid_t> running;
    for (int start = 0; start < starts; ++start) {
      running.push_back(tw::testing::start_process(
          {TARNWICK_BINARY, "--headless", "--keys", "x", "--home", home.string()}, {},
          (dir / ("start" + std::to_string(start) + ".log")).string()));
    }
    for (std::size_t start = 0; start < running.size(); ++start) {
      ASSERT_GT(running[start], 0);
      const auto status = tw::testing::wait_exit(running[start], 120s);
      ASSERT_TRUE(status.has_value()) << "a start did not end";
      const std::string log = read_file(dir / ("start" + std::to_string(start) + ".log"));
      EXPECT_EQ(*status, 0) << log;
      EXPECT_EQ(log.find("not upgraded"), std::string::npos) << log;
    }
    for (const auto& [name, checksum] : delivery) {
      if (name == "CONFIG.KTB") continue;
      ASSERT_EQ(tw::file_checksum(home / name), checksum) << name << " in round " << round;
    }
    EXPECT_EQ(read_file(home / "CONFIG.KTB"), "the user's own configuration\n");
    EXPECT_EQ(tw::read_manifest(home / tw::delivery_manifest_file), delivery);
    EXPECT_FALSE(fs::exists(home / tw::upgrade_staging_folder));
    if (HasFailure()) return;
  }
}

// No writable place for the default home: one line that says what to do instead, status 1.
TEST(HomeStart, AHomeThatCannotBeMadeIsToldInOneLineWithWhatToDo) {
  const fs::path dir = tw::testing::fresh_test_directory();
  write_file(dir / "a-file", "x");
  fs::create_directories(dir / "empty");
  const struct {
    std::string environment;
  } cases[] = {
      {"HOME='" + (dir / "a-file").string() + "'"},  // a $HOME that is no directory
      {"XDG_DATA_HOME='" + (dir / "a-file" / "share").string() + "'"},
      {"-u HOME"},  // no $HOME at all: the current directory is no home either
  };
  for (const auto& c : cases) {
    const fs::path errors = dir / "stderr.txt";
    const std::string command = "cd '" + (dir / "empty").string() + "' && env -u XDG_DATA_HOME " +
                                c.environment + " " + TARNWICK_BINARY +
                                " --headless --keys x >/dev/null 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.environment;
    const std::string said = read_file(errors);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("--home DIR"), std::string::npos) << said;
    EXPECT_NE(said.find("XDG_DATA_HOME"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(dir / "empty")) << "the current directory was filled";
  }
}

}  // namespace
