/*
 * Writes notes files as raw bytes into a fresh directory and reads them through the console's file
 * system into the session's page store. A file gives the page count, then for each page its item
 * count and its items; the reader returns the page count and leaves counts and items in the store,
 * indexed from zero. The rest pins down the limits: 17 pages, 21 items on a page, a largest file
 * size, and the error code raised when a file breaks one of them or ends too soon.
 */
#include "toolkit/notes_file.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "support/error_helpers.h"
#include "support/files.h"
#include "support/notes_files.h"

namespace tw {
namespace {

using testing::Pages;

struct NotesFileTest : ::testing::Test {
  std::filesystem::path dir = testing::fresh_test_directory();
  HeadlessHost host;
  Console console{host, FileSystem(dir)};
  Session session{console};

  int read(const std::string& bytes) {
    testing::write_file(dir / "data" / "TEST.NTS", bytes);
    // The name is given in another letter case and with a backslash, so every test using this also
    // relies on the file system finding data/TEST.NTS from it.
    return read_notes_file(session, "DATA\\test.nts");
  }
  int error_of(const std::string& bytes) {
    return testing::error_code_of([&] { read(bytes); });
  }
};

TEST_F(NotesFileTest, PagesGoIntoThePageStoreFromIndexZero) {
  // The comma in the second item stays part of it because the items are written in quotes. The
  // empty page still takes index 1, so "Last" lands at index 2.
  const Pages pages = {{"Heading", "*Tobrik, the strong one", "A third item"}, {}, {"Last"}};
  EXPECT_EQ(read(testing::notes_file_text(pages)), 3);
  EXPECT_EQ(session.pages.counts[0], 3);
  EXPECT_EQ(session.pages.counts[1], 0);
  EXPECT_EQ(session.pages.counts[2], 1);
  EXPECT_EQ(session.pages.items[0][1], "*Tobrik, the strong one");
  EXPECT_EQ(session.pages.items[0][2], "A third item");
  EXPECT_EQ(session.pages.items[2][0], "Last");
}

TEST_F(NotesFileTest, OnePageWithNoItems) {
  EXPECT_EQ(read("1\r\n0\r\n"), 1);
  EXPECT_EQ(session.pages.counts[0], 0);
}

TEST_F(NotesFileTest, CountsAreReadAsRealItems) {
  // Counts on one line with blanks, and written with a point: numbers end at blanks.
  EXPECT_EQ(read("2.0 1 first\r\n1.0\r\nsecond\r\n"), 2);
  EXPECT_EQ(session.pages.items[0][0], "first");
  EXPECT_EQ(session.pages.items[1][0], "second");
}

TEST_F(NotesFileTest, TheFullStoreIsAccepted) {
  // 17 pages of 21 items fill the store to its last element, [16][20]; one more of either is an
  // error in the next test.
  Pages pages(17, std::vector<std::string>(21, "x"));
  pages[16][20] = "the very last item";
  EXPECT_EQ(read(testing::notes_file_text(pages)), 17);
  EXPECT_EQ(session.pages.counts[16], 21);
  EXPECT_EQ(session.pages.items[16][20], "the very last item");
}

TEST_F(NotesFileTest, FilesBeyondTheStoreOrCutShortRaise) {
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  };
  // A count out of range is a subscript error, while a count that fits but promises more than the
  // file holds is an end-of-input error. 1E30 fits no int, so the count has to be checked before
  // it is converted.
  const std::vector<Case> cases = {
      {"18 pages", testing::notes_file_text(Pages(18, {"x"})), error_code::subscript_out_of_range},
      {"22 items", testing::notes_file_text({std::vector<std::string>(22, "x")}),
       error_code::subscript_out_of_range},
      {"negative page count", "-1\r\n", error_code::subscript_out_of_range},
      {"negative item count", "1\r\n-2\r\n", error_code::subscript_out_of_range},
      {"huge page count", "1E30\r\n", error_code::subscript_out_of_range},
      {"fewer items than counted", "1\r\n3\r\n\"a\"\r\n\"b\"\r\n", error_code::input_past_end},
      {"fewer pages than counted", "2\r\n1\r\n\"a\"\r\n", error_code::input_past_end},
      {"empty file", "", error_code::input_past_end},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.bytes), c.code) << c.what;
}

// A file far larger than any notes file is refused before it is read (a sparse file of 2 GB
// here: reading it would fill memory).
TEST_F(NotesFileTest, AFileFarTooLargeIsRefusedUnread) {
  const std::string full = testing::notes_file_text(Pages(17, std::vector<std::string>(21, "x")));
  // The content is a valid full store, so size alone can be the reason for refusal.
  testing::write_file(dir / "data" / "HUGE.NTS", full);
  std::filesystem::resize_file(dir / "data" / "HUGE.NTS", std::uintmax_t{2} << 30);
  EXPECT_EQ(testing::error_code_of([&] { read_notes_file(session, "DATA\\HUGE.NTS"); }),
            error_code::overflow);
  // The blanks alone make up the limit, so this file is over it by the length of the notes.
  // Cutting it back to the limit below takes off blanks and leaves all 17 pages readable.
  testing::write_file(dir / "data" / "HUGE.NTS", full + std::string(largest_notes_file_bytes, ' '));
  EXPECT_EQ(testing::error_code_of([&] { read_notes_file(session, "DATA\\HUGE.NTS"); }),
            error_code::overflow);
  std::filesystem::resize_file(dir / "data" / "HUGE.NTS", largest_notes_file_bytes);
  EXPECT_EQ(read_notes_file(session, "DATA\\HUGE.NTS"), 17);  // the limit itself is taken
}

TEST_F(NotesFileTest, AMissingFileRaises53) {
  // The directory exists, so what is missing is the file and not its path.
  std::filesystem::create_directories(dir / "data");
  EXPECT_EQ(testing::error_code_of([&] { read_notes_file(session, "DATA\\NONE.NTS"); }),
            error_code::file_not_found);
}

}  // namespace
}  // namespace tw
