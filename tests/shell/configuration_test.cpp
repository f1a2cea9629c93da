/*
 * These tests check that reading the eight-item configuration file fills a record and then
 * rewrites the file in a normal form. Most of them store raw bytes in a fresh directory, read
 * them, and compare both the record and the bytes left on disk, since a read is also a write. The
 * failure cases check how much of the record survives an error and that the disk is left as it
 * was. The last two tests go through the item reader instead, which lets them look at a file
 * without rewriting it.
 */
#include "toolkit/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/killed_child.h"
#include "toolkit/items.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order, so home must stay above files, which is constructed from
// it. Each test gets a new fixture, but the loops over cases reuse one record, so every case must
// overwrite what the one before left.
struct ConfigurationTest : ::testing::Test {
  fs::path home = testing::fresh_test_directory();
  FileSystem files{home};
  ConfigurationRecord record;

  void TearDown() override {
    // One test takes away the directory's write permission; without giving it back, remove_all
    // could not delete the entries inside.
    fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(home);
  }
  void store(const std::string& bytes) { testing::write_file(home / "CONFIG.KTB", bytes); }
  std::string stored() { return testing::read_file(home / "CONFIG.KTB"); }
  int read_error() {
    return testing::error_code_of([&] { read_configuration(files, record); });
  }
};

TEST_F(ConfigurationTest, ReadsAllItemsAndWritesThemBack) {
  store("\"TARNWICK\",7,10,14,1,11,\"Laser\",\"DATA\\\"\r\n");
  read_configuration(files, record);
  EXPECT_EQ(record.title, "TARNWICK");
  EXPECT_EQ(record.reserved, 7);
  EXPECT_EQ(record.speed, 10);
  EXPECT_EQ(record.text_foreground, 14);
  EXPECT_EQ(record.text_background, 1);
  EXPECT_EQ(record.menu_colour, 11);
  EXPECT_EQ(record.printer_type, "Laser");
  EXPECT_EQ(record.data_directory.path, "DATA\\");
  EXPECT_EQ(stored(), "\"TARNWICK\",7,10,14,1,11,\"Laser\",\"DATA\\\"\r\n");
}

TEST_F(ConfigurationTest, DataDirectoryGetsItsBackslash) {
  struct Case {
    std::string stored;
    std::string normalised;
  };
  // Only a trailing backslash counts as an ending, so DATA/ gains one after its slash.
  std::vector<Case> cases = {
      {"A:", "A:\\"},
      {"", ""},  // the current directory stays so
      {"\\", "\\"},
      {"C:\\Velto", "C:\\Velto\\"},
      {"C:\\Velto\\", "C:\\Velto\\"},
      {"DATA/", "DATA/\\"},
  };
  for (const auto& c : cases) {
    store("\"T\",0,5,7,0,3,\"Epson\",\"" + c.stored + "\"\r\n");
    read_configuration(files, record);
    EXPECT_EQ(record.data_directory.path, c.normalised) << c.stored;
    EXPECT_EQ(stored(), "\"T\",0,5,7,0,3,\"Epson\",\"" + c.normalised + "\"\r\n") << c.stored;
  }
}

TEST_F(ConfigurationTest, ReservedItemIsWrittenBackAsRead) {
  struct Case {
    std::string stored;
    std::int16_t value;
    std::string written;
  };
  // The limits are those of a signed 16-bit integer. &HFFFF has all 16 bits set, which is -1, and
  // it goes back in decimal; an empty item becomes 0.
  std::vector<Case> cases = {
      {"-32768", -32768, "-32768"},
      {"32767", 32767, "32767"},
      {"0", 0, "0"},
      {"-1", -1, "-1"},
      {"&HFFFF", -1, "-1"},
      {"", 0, "0"},
  };
  for (const auto& c : cases) {
    store("\"T\"," + c.stored + ",0,7,0,3,\"Epson\",\"\"\r\n");
    read_configuration(files, record);
    EXPECT_EQ(record.reserved, c.value) << c.stored;
    EXPECT_EQ(stored(), "\"T\"," + c.written + ",0,7,0,3,\"Epson\",\"\"\r\n") << c.stored;
  }
}

TEST_F(ConfigurationTest, TextWhereANumberStandsReadsAsItsLeadingNumber) {
  // FAST has no leading digits and gives 0, while 12colour gives 12.
  store("\"T\",0,FAST,12colour,1,11,\"Epson\",\"\",\"ignored\",99\r\n");
  read_configuration(files, record);
  EXPECT_EQ(record.speed, 0);
  EXPECT_EQ(record.text_foreground, 12);
  EXPECT_EQ(record.data_directory.path, "");
  EXPECT_EQ(stored(), "\"T\",0,0,12,1,11,\"Epson\",\"\"\r\n");  // nothing after item 8
}

TEST_F(ConfigurationTest, ColoursOutsideTheirRangeAreWrappedIntoIt) {
  // A hand-edited colour outside 0-15 would make every menu fail to draw, SETUP included.
  struct Case {
    std::string stored;
    float colour;
  };
  // The value is rounded and taken modulo 16: 44 - 32 = 12, -1 + 16 = 15, and 7.6 becomes 8. As a
  // float 1E+30 is a multiple of 16, so 0 remains.
  std::vector<Case> cases = {
      {"11", 11}, {"0", 0}, {"15", 15}, {"16", 0}, {"44", 12}, {"-1", 15}, {"7.6", 8}, {"1E+30", 0},
  };
  for (const auto& c : cases) {
    store("\"T\",0,5," + c.stored + "," + c.stored + "," + c.stored + ",\"Epson\",\"\"\r\n");
    read_configuration(files, record);
    EXPECT_EQ(record.text_foreground, c.colour) << c.stored;
    EXPECT_EQ(record.text_background, c.colour) << c.stored;
    EXPECT_EQ(record.menu_colour, c.colour) << c.stored;
  }
}

TEST_F(ConfigurationTest, ShortFileKeepsWhatWasReadAndWritesNothing) {
  const std::string short_file = "\"TITLE\",5,10\r\n";
  store(short_file);
  // A marker for an item the short file never reaches: it must survive, which shows that the
  // record is not cleared first.
  record.printer_type = "before";
  EXPECT_EQ(read_error(), error_code::input_past_end);
  EXPECT_EQ(record.title, "TITLE");
  EXPECT_EQ(record.reserved, 5);
  EXPECT_EQ(record.speed, 10);
  EXPECT_EQ(record.text_foreground, 0);
  EXPECT_EQ(record.printer_type, "before");
  EXPECT_EQ(stored(), short_file);
}

TEST_F(ConfigurationTest, MissingFileIsNotFoundAndNotCreated) {
  EXPECT_EQ(read_error(), error_code::file_not_found);
  EXPECT_EQ(record.title, "");
  EXPECT_FALSE(fs::exists(home / "CONFIG.KTB"));
}

TEST_F(ConfigurationTest, FileIsFoundInAnyCase) {
  testing::write_file(home / "config.ktb", "\"t\",0,1,2,3,4,\"Epson\",\"\"\r\n");
  read_configuration(files, record);
  EXPECT_EQ(record.title, "t");
  // This holds only on a file system that distinguishes case; elsewhere both names would find the
  // same file.
  EXPECT_FALSE(fs::exists(home / "CONFIG.KTB"));  // rewritten under its own name
}

TEST_F(ConfigurationTest, WriteProtectedHomeIsReportedAfterReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  store("\"T\",0,5,7,0,3,\"Epson\",\"A:\"\r\n");
  // Read and execute still let the file be found and opened. The file keeps its own mode, so the
  // refusal comes from the directory.
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(read_error(), error_code::permission_denied);
  EXPECT_EQ(record.data_directory.path, "A:\\");  // the record in memory is complete
}

TEST_F(ConfigurationTest, SessionOverloadsUseTheConsoleFiles) {
  store("\"T\",0,5,7,0,3,\"Epson\",\"A:\"\r\n");
  HeadlessHost host;
  Console console{host, FileSystem(home)};
  Session session(console);
  read_configuration(session);
  EXPECT_EQ(session.config.data_directory.path, "A:\\");
  // A fraction below one is written without its leading zero, as .5.
  session.config.speed = 0.5f;
  write_configuration(session);
  EXPECT_EQ(stored(), "\"T\",0,.5,7,0,3,\"Epson\",\"A:\\\"\r\n");
}

// A write killed at any moment leaves either the old or the new file, never a part of one.
TEST_F(ConfigurationTest, KilledWriterNeverLeavesATruncatedFile) {
  // The long titles stretch each write so that a kill can land inside it, and their different
  // lengths and letters make a mixture show.
  ConfigurationRecord first{std::string(30000, 'A'), 1, 10, 14, 1, 11, "Epson", {"DATA\\"}};
  ConfigurationRecord second{std::string(32000, 'B'), 2, 3, 15, 4, 9, "Laser", {"A:\\"}};
  // A complete file must exist before the first kill, or an early one would leave nothing to read.
  write_configuration(files, first);
  // The fixed seed repeats the random draws, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    int writes = 0;
    ASSERT_TRUE(testing::run_and_kill_at_random(
        random, [&] { write_configuration(files, writes++ % 2 ? first : second); }, 20000))
        << "the writer stopped by itself";

    // Reading item by item, in file order, avoids read_configuration, whose rewriting would alter
    // the evidence.
    ItemReader reader = open_items(files, "CONFIG.KTB");
    ConfigurationRecord read;
    read.title = reader.read_string();
    read.reserved = reader.read_integer();
    read.speed = reader.read_real();
    read.text_foreground = reader.read_real();
    read.text_background = reader.read_real();
    read.menu_colour = reader.read_real();
    read.printer_type = reader.read_string();
    read.data_directory.path = reader.read_string();
    // Catches a tail left over from the longer record.
    EXPECT_TRUE(reader.at_end());
    // The reserved item, 1 or 2, tells which record was written last; the other items must then
    // agree with it.
    const ConfigurationRecord& expected = read.reserved == 1 ? first : second;
    EXPECT_EQ(read.title, expected.title);
    EXPECT_EQ(read.speed, expected.speed);
    EXPECT_EQ(read.menu_colour, expected.menu_colour);
    EXPECT_EQ(read.data_directory.path, expected.data_directory.path);
  }
}

// The delivered configuration file reads without error and names the delivered data folder.
TEST(DeliveredConfiguration, ReadsAndPointsAtTheDataFolder) {
  FileSystem delivered(TARNWICK_DELIVERED_DIR);
  ItemReader reader = open_items(delivered, configuration_file_name);
  EXPECT_EQ(reader.read_string(), "TARNWICK");
  EXPECT_EQ(reader.read_integer(), 0);
  float speed = reader.read_real();
  EXPECT_GE(speed, 0);
  EXPECT_LE(speed, 24);
  for (int colour = 0; colour < 3; ++colour) {
    float value = reader.read_real();
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 15);
  }
  EXPECT_EQ(reader.read_string(), "Epson");
  std::string data_directory = reader.read_string();
  EXPECT_EQ(data_directory, "DATA\\");
  EXPECT_TRUE(reader.at_end());
  // Resolving turns the backslash form into a host path and finds the folder under its lower-case
  // name.
  EXPECT_EQ(delivered.resolve(data_directory), fs::path(TARNWICK_DELIVERED_DIR) / "data");
}

}  // namespace
}  // namespace tw
