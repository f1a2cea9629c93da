// A home made by an older delivery meets a newer one: what is replaced, added and kept, and an
// upgrade cut short that the next start completes.
#include "host/home_upgrade.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <latch>
#include <sstream>
#include <thread>

#include "host/home_directory.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::write_file;

struct Delivery {
  std::map<std::string, std::string> files;  // name -> bytes
};

void write_delivery(const fs::path& dir, const Delivery& delivery) {
  fs::remove_all(dir);
  for (const auto& [name, bytes] : delivery.files) write_file(dir / name, bytes);
  write_file(dir / ".stamp", "");
}

struct HomeUpgradeTest : ::testing::Test {
  fs::path root = testing::fresh_test_directory();
  fs::path old_delivery = root / "old";
  fs::path new_delivery = root / "new";
  fs::path home = root / "home";

  // Version 1 fills the home; the user changes CONFIG.KTB and the program screen.pic.
  void SetUp() override {
    write_delivery(old_delivery, {{{"CONFIG.KTB", "config 1"},
                                   {"screen.pic", "template 1"},
                                   {"KTB.pic", "title 1"},
                                   {"data/CH1.PLT", "chapter one, first text"},
                                   {"data/INTRO.NTS", "introduction"}}});
    write_delivery(new_delivery, {{{"CONFIG.KTB", "config 2"},
                                   {"screen.pic", "template 2"},
                                   {"KTB.pic", "title 1"},
                                   {"data/CH1.PLT", "chapter one, mended"},
                                   {"data/INTRO.NTS", "introduction"},
                                   {"data/BORDATA.DTA", "board game"}}});
    prepare_home(home, old_delivery);
    write_file(home / "CONFIG.KTB", "config 1 in the user's colours");
    write_file(home / "screen.pic", "template 1 redrawn");
  }
  void TearDown() override { fs::remove_all(root); }

  void expect_upgraded_home() {
    EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "chapter one, mended");       // replaced
    EXPECT_EQ(read_file(home / "data" / "BORDATA.DTA"), "board game");            // added
    EXPECT_EQ(read_file(home / "CONFIG.KTB"), "config 1 in the user's colours");  // kept
    EXPECT_EQ(read_file(home / "screen.pic"), "template 1 redrawn");              // kept
    EXPECT_EQ(read_file(home / "KTB.pic"), "title 1");
    EXPECT_FALSE(fs::exists(home / upgrade_staging_folder));
    EXPECT_EQ(read_manifest(home / delivery_manifest_file), manifest_of_delivery(new_delivery));
  }
};

TEST_F(HomeUpgradeTest, AFreshHomeRecordsWhatItReceived) {
  EXPECT_EQ(read_manifest(home / delivery_manifest_file), manifest_of_delivery(old_delivery));
  EXPECT_EQ(manifest_of_delivery(old_delivery).count(".stamp"), 0u);
}

TEST_F(HomeUpgradeTest, UnchangedFilesAreReplacedNewOnesAddedChangedOnesKeptAndNamedOnce) {
  std::ostringstream notices;
  const UpgradeResult result = upgrade_home(home, new_delivery, notices);
  EXPECT_EQ(result.replaced, std::vector<std::string>{"data/CH1.PLT"});
  EXPECT_EQ(result.added, std::vector<std::string>{"data/BORDATA.DTA"});
  EXPECT_EQ(result.kept, (std::vector<std::string>{"CONFIG.KTB", "screen.pic"}));
  expect_upgraded_home();
  EXPECT_NE(notices.str().find("your copies were kept: CONFIG.KTB, screen.pic"), std::string::npos)
      << notices.str();

  // The next start of the same version has nothing to say and changes nothing.
  std::ostringstream again;
  const UpgradeResult second = upgrade_home(home, new_delivery, again);
  EXPECT_TRUE(second.replaced.empty() && second.added.empty() && second.kept.empty());
  EXPECT_EQ(again.str(), "");
  expect_upgraded_home();
}

TEST_F(HomeUpgradeTest, AnUpgradeKilledBetweenRenamesIsCompletedAtTheNextStart) {
  struct Killed {};
  int renames = 0;
  std::ostringstream notices;
  EXPECT_THROW(upgrade_home(home, new_delivery, notices,
                            [&] {
                              if (++renames == 2) throw Killed{};
                            }),
               Killed);
  // Half done: one file in place, the other staged, the old manifest still there.
  EXPECT_TRUE(fs::exists(home / upgrade_staging_folder));
  EXPECT_EQ(read_manifest(home / delivery_manifest_file), manifest_of_delivery(old_delivery));

  std::ostringstream next_start;
  prepare_home(home, new_delivery, next_start);
  expect_upgraded_home();
}

TEST_F(HomeUpgradeTest, AnUpgradeKilledBeforeItsJournalIsPlannedAgain) {
  // Staged files without a journal: the plan was never decided.
  write_file(home / upgrade_staging_folder / "files" / "data" / "CH1.PLT", "half a cop");
  std::ostringstream notices;
  upgrade_home(home, new_delivery, notices);
  expect_upgraded_home();
}

TEST_F(HomeUpgradeTest, ADeliveredFileTheUserRemovedStaysAway) {
  fs::remove(home / "data" / "INTRO.NTS");
  std::ostringstream notices;
  upgrade_home(home, new_delivery, notices);
  EXPECT_FALSE(fs::exists(home / "data" / "INTRO.NTS"));
  EXPECT_EQ(read_file(home / "data" / "BORDATA.DTA"), "board game");
}

TEST_F(HomeUpgradeTest, AHomeThatCannotBeUpgradedStartsAsItIs) {
  // A damaged manifest stops the upgrade as a read-only home would: the start goes on.
  write_file(home / delivery_manifest_file, "not a manifest\n");
  std::ostringstream notices;
  EXPECT_NO_THROW(prepare_home(home, new_delivery, notices));
  EXPECT_NE(notices.str().find("the home directory was not upgraded"), std::string::npos);
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "chapter one, first text");
}

// A home from before the manifest: files matching this or an earlier delivery count as unchanged.
TEST_F(HomeUpgradeTest, AHomeWithoutManifestTrustsFilesMatchingAKnownDelivery) {
  fs::remove(home / delivery_manifest_file);
  // The earlier delivery's checksums, as a release appends them.
  std::string earlier;
  for (const auto& [name, checksum] : manifest_of_delivery(old_delivery))
    earlier += checksum + " " + name + "\n";
  write_file(new_delivery / earlier_deliveries_file, "# version 1\n" + earlier);
  // Without a manifest a missing file may never have been delivered to this home: it comes.
  fs::remove(home / "data" / "INTRO.NTS");
  std::ostringstream notices;
  const UpgradeResult result = upgrade_home(home, new_delivery, notices);
  EXPECT_EQ(result.added, (std::vector<std::string>{"data/BORDATA.DTA", "data/INTRO.NTS"}));
  EXPECT_EQ(result.replaced, std::vector<std::string>{"data/CH1.PLT"});
  EXPECT_EQ(result.kept, (std::vector<std::string>{"CONFIG.KTB", "screen.pic"}));
  expect_upgraded_home();
  EXPECT_FALSE(fs::exists(home / earlier_deliveries_file));
}

TEST_F(HomeUpgradeTest, AHomeWithoutManifestAndNoEarlierListKeepsEveryDifferingFile) {
  fs::remove(home / delivery_manifest_file);
  std::ostringstream notices;
  const UpgradeResult result = upgrade_home(home, new_delivery, notices);
  EXPECT_EQ(result.added, std::vector<std::string>{"data/BORDATA.DTA"});
  EXPECT_EQ(result.kept, (std::vector<std::string>{"CONFIG.KTB", "data/CH1.PLT", "screen.pic"}));
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "chapter one, first text");
}

// Names match regardless of case, as the program finds its files; a missing folder is made.
TEST_F(HomeUpgradeTest, FilesAreFoundAsTheHomeSpellsThem) {
  fs::remove(home / delivery_manifest_file);
  fs::rename(home / "KTB.pic", home / "ktb.PIC");
  fs::remove_all(home / "data");
  write_file(new_delivery / "KTB.pic", "title 2");
  write_file(new_delivery / earlier_deliveries_file,
             file_checksum(old_delivery / "KTB.pic") + " KTB.pic\n");
  std::ostringstream notices;
  upgrade_home(home, new_delivery, notices);
  EXPECT_EQ(read_file(home / "ktb.PIC"), "title 2");
  EXPECT_FALSE(fs::exists(home / "KTB.pic"));
  EXPECT_EQ(read_file(home / "data" / "CH1.PLT"), "chapter one, mended");
}

// A journal that names a file neither staged nor in its place (another start removed the staging
// folder under it, say) is not taken as done: the upgrade is planned again and nothing stays old.
TEST_F(HomeUpgradeTest, AJournalWhoseStagedFilesWentMissingIsPlannedAgain) {
  struct Killed {};
  std::ostringstream notices;
  EXPECT_THROW(upgrade_home(home, new_delivery, notices, [] { throw Killed{}; }), Killed);
  fs::remove_all(home / upgrade_staging_folder / "files");
  ASSERT_TRUE(fs::exists(home / upgrade_staging_folder / "journal"));

  std::ostringstream next_start;
  prepare_home(home, new_delivery, next_start);
  expect_upgraded_home();
}

// Two or three starts at once on a home an older delivery left (a double click after a package
// upgrade): round after round, every delivered file ends new, the user's files stay, and the
// manifest tells the truth.
TEST_F(HomeUpgradeTest, StartsAtOnceOnAnOldHomeLeaveItWhollyUpgraded) {
  // Enough files that the starts overlap while they stage and move them.
  for (int i = 0; i < 150; ++i) {
    const std::string name = "data/PART" + std::to_string(i) + ".NTS";
    write_file(old_delivery / name, "part " + std::to_string(i) + ", first text");
    write_file(new_delivery / name, "part " + std::to_string(i) + ", mended");
  }
  for (int round = 0; round < 24; ++round) {
    fs::remove_all(home);
    prepare_home(home, old_delivery);
    write_file(home / "CONFIG.KTB", "config 1 in the user's colours");
    write_file(home / "screen.pic", "template 1 redrawn");
    const int starts = 2 + round % 2;
    std::latch ready(starts);
    std::vector<std::string> failures(static_cast<std::size_t>(starts));
    std::vector<std::thread> threads;
    for (int start = 0; start < starts; ++start) {
      threads.emplace_back([&, start] {
        std::ostringstream notices;
        ready.arrive_and_wait();
        try {
          prepare_home(home, new_delivery, notices);
        } catch (const std::exception& error) {
          notices << error.what();
        }
        if (notices.str().find("not upgraded") != std::string::npos)
          failures[static_cast<std::size_t>(start)] = notices.str();
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "") << "round " << round;
    expect_upgraded_home();
    for (int i = 0; i < 150; ++i) {
      const std::string name = "data/PART" + std::to_string(i) + ".NTS";
      ASSERT_EQ(read_file(home / name), "part " + std::to_string(i) + ", mended")
          << name << " in round " << round;
    }
    if (HasFailure()) return;
  }
}

// Delivered files installed read-only (a read-only prefix, a store of 0444 files) become the
// user's own in the home, new or upgraded: writable by their owner, with the umask's modes.
TEST_F(HomeUpgradeTest, ReadOnlyDeliveredFilesArriveWithTheUsersModes) {
  const mode_t saved_umask = ::umask(022);
  const auto make_read_only = [](const fs::path& tree) {
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      if (entry.is_regular_file()) fs::permissions(entry.path(), fs::perms(0444));
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      if (entry.is_directory()) fs::permissions(entry.path(), fs::perms(0555));
    fs::permissions(tree, fs::perms(0555));
  };
  make_read_only(old_delivery);
  make_read_only(new_delivery);
  const fs::path fresh = root / "fresh home";
  std::ostringstream notices;
  prepare_home(fresh, old_delivery, notices);
  upgrade_home(home, new_delivery, notices);
  const struct {
    fs::path path;
    fs::perms expected;
  } cases[] = {
      {fresh, fs::perms(0755)},
      {fresh / "data", fs::perms(0755)},
      {fresh / "CONFIG.KTB", fs::perms(0644)},
      {fresh / "data" / "CH1.PLT", fs::perms(0644)},
      {home / "data" / "CH1.PLT", fs::perms(0644)},      // replaced by the upgrade
      {home / "data" / "BORDATA.DTA", fs::perms(0644)},  // added by it
  };
  for (const auto& c : cases)
    EXPECT_EQ(fs::status(c.path).permissions() & fs::perms::all, c.expected) << c.path;
  ::umask(saved_umask);
  for (const fs::path& tree : {old_delivery, new_delivery}) {
    fs::permissions(tree, fs::perms(0755));
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      fs::permissions(entry.path(), fs::perms(0755));
  }
}

TEST(FileChecksum, DiffersWithTheBytes) {
  const fs::path dir = testing::fresh_test_directory();
  write_file(dir / "a", "tarnwick");
  write_file(dir / "b", "tarnwicK");
  write_file(dir / "empty", "");
  EXPECT_NE(file_checksum(dir / "a"), file_checksum(dir / "b"));
  EXPECT_EQ(file_checksum(dir / "empty"), "cbf29ce484222325");  // the FNV-1a offset basis
  EXPECT_THROW(file_checksum(dir / "missing"), std::runtime_error);
  fs::remove_all(dir);
}

// The build's checksums list stands for a delivered file only while the file keeps the size and
// time the list recorded (or that time cut to whole seconds, as an install copies it); a file
// stamped in the clock tick of the list goes unlisted (it may change again unseen); a changed or
// new file is hashed.
TEST_F(HomeUpgradeTest, TheChecksumsListStandsOnlyForFilesAsTheBuildWroteThem) {
  const auto built = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : fs::recursive_directory_iterator(new_delivery))
    if (entry.is_regular_file()) fs::last_write_time(entry.path(), built);
  fs::last_write_time(new_delivery / "screen.pic", built + std::chrono::hours(48));  // "now"
  const DeliveryManifest hashed = manifest_of_delivery(new_delivery);
  write_delivery_checksums(new_delivery);
  EXPECT_EQ(manifest_of_delivery(new_delivery), hashed);
  EXPECT_EQ(hashed.count(delivery_checksums_file), 0u);
  const fs::path list = new_delivery / delivery_checksums_file;
  std::string text = read_file(list);
  EXPECT_EQ(text.find(" screen.pic\n"), std::string::npos);
  EXPECT_NE(text.find(" data/INTRO.NTS\n"), std::string::npos);

  // A listed checksum is taken as it is (the file is not read) while the file's stamp matches,
  // also with the time cut to whole seconds.
  for (const char* name : {"data/INTRO.NTS", "data/CH1.PLT"}) {
    const std::string checksum = hashed.at(name);
    text.replace(text.find(checksum), checksum.size(), "00000000000000aa");
  }
  write_file(list, text);
  fs::last_write_time(new_delivery / "data/CH1.PLT",
                      std::chrono::floor<std::chrono::seconds>(built));
  EXPECT_EQ(manifest_of_delivery(new_delivery).at("data/INTRO.NTS"), "00000000000000aa");
  EXPECT_EQ(manifest_of_delivery(new_delivery).at("data/CH1.PLT"), "00000000000000aa");

  write_file(new_delivery / "KTB.pic", "title 9");  // the same size, written after the list
  write_file(new_delivery / "data/NEW.DTA", "new");
  const DeliveryManifest after = manifest_of_delivery(new_delivery);
  EXPECT_EQ(after.at("KTB.pic"), file_checksum(new_delivery / "KTB.pic"));
  EXPECT_NE(after.at("KTB.pic"), hashed.at("KTB.pic"));
  EXPECT_EQ(after.at("data/NEW.DTA"), file_checksum(new_delivery / "data/NEW.DTA"));

  // The list is no file of the home's.
  write_delivery_checksums(new_delivery);
  fs::remove_all(home);
  prepare_home(home, new_delivery);
  EXPECT_FALSE(fs::exists(home / delivery_checksums_file));
  EXPECT_EQ(read_manifest(home / delivery_manifest_file), manifest_of_delivery(new_delivery));
}

}  // namespace
}  // namespace tw
