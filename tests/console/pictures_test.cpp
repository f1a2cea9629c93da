// Picture files: the 7-byte header and the bytes of video memory, loaded at an offset of the
// current screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "host/headless_host.h"
#include "support/error_helpers.h"
#include "support/files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The console is held by pointer because its file system needs the directory, which is known only
// once SetUp has run. It is declared after the host it refers to and is therefore destroyed first.
struct PicturesTest : ::testing::Test {
  fs::path dir;
  HeadlessHost host;
  std::unique_ptr<Console> console;

  void SetUp() override {
    dir = testing::fresh_test_directory();
    console = std::make_unique<Console>(host, FileSystem(dir));
  }
  void TearDown() override { fs::remove_all(dir); }

  void write_bytes(const std::string& name, const std::string& bytes) {
    testing::write_file(dir / name, bytes);
  }
  std::string read_bytes(const std::string& name) { return testing::read_file(dir / name); }
  // A picture file of `length` data bytes, each `fill`; the header's segment and offset fields
  // hold junk that loading must not use.
  static std::string picture(std::size_t length, char fill) {
    // The marker byte 0xFD comes first, then four junk bytes, then the length with its low byte
    // first: 300 is stored as 0x2C 0x01. Two bytes hold the length, so it must not exceed 65535.
    std::string bytes = {'\xFD',
                         '\x12',
                         '\x34',
                         '\x56',
                         '\x78',
                         static_cast<char>(length & 0xFF),
                         static_cast<char>(length >> 8)};
    return bytes + std::string(length, fill);
  }
  // Pages count from 0, rows and columns from 1. The result is the character byte of the cell, not
  // its colours.
  std::uint8_t ch(int page, int row, int column) {
    return console->video_memory()[text_cell_offset(page, row, column)];
  }
};

TEST_F(PicturesTest, TextPictureLoadedAtPage1FillsItAndLeavesPage0) {
  console->put_text_at(1, 1, "page 0");
  write_bytes("page.pic", picture(text_cells_bytes, 'P'));
  // The name differs in case from the file written above, so this load also relies on file names
  // being matched without regard to case.
  console->load_picture("PAGE.PIC", text_page_bytes);
  EXPECT_EQ(ch(1, 1, 1), 'P');
  EXPECT_EQ(ch(1, 25, 80), 'P');
  EXPECT_EQ(console->video_memory()[text_page_bytes + text_cells_bytes], ' ');  // not shown
  EXPECT_EQ(ch(0, 1, 1), 'p');
  EXPECT_EQ(ch(2, 1, 1), ' ');
}

TEST_F(PicturesTest, PageSavedFromPage1LoadsOntoPage0) {
  // Text now goes to page 1, the part of video memory that the save below copies out.
  console->set_pages(1, 0);
  console->put_text_at(3, 5, "saved");
  console->save_picture("saved.pic", text_page_bytes, text_page_bytes);
  const std::string file = read_bytes("saved.pic");
  ASSERT_EQ(file.size(), 7 + text_page_bytes);
  // The length 7 is given explicitly because the header contains zero bytes, at which a plain C
  // string would end. Low byte first, the fields read segment 0xB800, offset 0x1000 and length
  // 0x1000.
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xB8\x00\x10\x00\x10", 7));
  console->set_pages(0, 0);
  // The header still names the offset of page 1, but the offset passed here decides where the
  // bytes go.
  console->load_picture("saved.pic", 0);
  EXPECT_EQ(ch(0, 3, 5), 's');
  EXPECT_EQ(ch(0, 3, 9), 'd');
}

TEST_F(PicturesTest, BadPicturesRaiseErrorsAndLoadNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t offset;
    int error;
  };
  // In cut.pic the header promises 100 bytes and only 50 - 7 = 43 follow. The file large.pic has
  // one byte more than video memory can hold. The last three are well formed but do not fit at the
  // offset asked for: whole.pic at offset 1 would end one byte past the end.
  const Case cases[] = {
      {"short.pic", "\xFD\x00\xB8", 0, error_code::bad_file_mode},            // no whole header
      {"other.pic", std::string(7 + 16, 'x'), 0, error_code::bad_file_mode},  // not 0xFD
      {"cut.pic", picture(100, 'c').substr(0, 50), 0, error_code::input_past_end},
      {"empty.pic", "", 0, error_code::bad_file_mode},
      {"large.pic", picture(video_memory_bytes, 'l') + "x", 0, error_code::overflow},
      {"whole.pic", picture(video_memory_bytes, 'w'), 1, error_code::illegal_function_call},
      {"page.pic", picture(text_cells_bytes, 'p'), 3 * text_page_bytes + 97,
       error_code::illegal_function_call},
      {"any.pic", picture(1, 'a'), video_memory_bytes + 1, error_code::illegal_function_call},
  };
  for (const Case& c : cases) {
    write_bytes(c.name, c.bytes);
    // The whole memory is compared with this snapshot, so a load that stored some bytes before
    // raising its error would be noticed.
    const VideoMemory before = console->video_memory();
    EXPECT_EQ(testing::error_code_of([&] { console->load_picture(c.name, c.offset); }), c.error)
        << c.name;
    EXPECT_EQ(console->video_memory(), before) << c.name;
  }
  EXPECT_THROW(console->load_picture("missing.pic", 0), RuntimeError);
  // A picture that ends exactly at the end of video memory is whole.
  write_bytes("last.pic", picture(16, 'L'));
  // The 16 bytes fill the last 16 places, so the end check has to accept offset + length equal to
  // the memory size.
  console->load_picture("last.pic", video_memory_bytes - 16);
  EXPECT_EQ(console->video_memory().back(), 'L');
}

TEST_F(PicturesTest, SavingPastTheEndOfVideoMemoryIsRefused) {
  // The first range ends one byte too far; the second starts past the end and is refused although
  // it is empty.
  for (auto [offset, length] :
       {std::pair<std::size_t, std::size_t>{1, video_memory_bytes}, {video_memory_bytes + 1, 0}}) {
    // The bindings are copied into captures of their own because C++17 does not let a lambda
    // capture structured bindings directly.
    EXPECT_EQ(testing::error_code_of([&, offset = offset, length = length] {
                console->save_picture("out.pic", offset, length);
              }),
              error_code::illegal_function_call)
        << offset << "+" << length;
  }
  // The range has to be checked before the file is created, or a refused save would leave an empty
  // file behind.
  EXPECT_FALSE(fs::exists(dir / "out.pic"));
}

}  // namespace
}  // namespace tw
