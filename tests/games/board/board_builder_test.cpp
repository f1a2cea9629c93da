// The board game's delivered data and the data builder's checks of it: each check fails the build
// of a copy of the sources in which one line is changed, with the place and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "games/board/board_layout.h"
#include "games/board/board_rules.h"
#include "host/headless_host.h"
#include "toolkit/items.h"
#include "tools/data_builder_fixture.h"

namespace tw::board {
namespace {

namespace fs = std::filesystem;

// Reads the file strictly in its stored order: 48 pairs of coordinates, then 24 statements, each
// followed by its answer. The checks inside both loops are EXPECT, so a bad square or statement is
// reported by its number or text and the reading goes on in step.
TEST(DeliveredBoardData, HoldsTheCentresOfSquaresOnTheScreenAndHalfTrueStatements) {
  const fs::path data = fs::path(TARNWICK_DELIVERED_DIR) / "data";
  ItemReader items(testing::read_file(data / "BORDATA.DTA"));
  std::vector<board::PixelBox> blocks;
  for (int k = 0; k < board::square_count; ++k) {
    const float x = items.read_real();
    const float y = items.read_real();
    // The coordinates are read as reals and cut to whole pixels before the block is formed around
    // them.
    const board::PixelBox block = board::token_block(static_cast<int>(x), static_cast<int>(y));
    // The right and bottom edges belong to the block, so on the 320 x 200 screen they may be at
    // most 319 and 199.
    EXPECT_TRUE(block.left >= 0 && block.top >= 0 && block.right < 320 && block.bottom < 200) << k;
    // Comparing with the earlier blocks only tests each pair of squares once and never a block
    // with itself.
    for (const board::PixelBox& other : blocks) EXPECT_FALSE(block.overlaps(other)) << k;
    blocks.push_back(block);
  }
  int true_statements = 0;
  for (int i = 1; i <= board::statement_count; ++i) {
    const std::string text = items.read_string();
    const std::string answer = items.read_string();
    // 64 characters are two lines of 32, the room the data builder also allows; only the total
    // length is checked here, not where the words break.
    EXPECT_LE(text.size(), 64u) << text;
    EXPECT_TRUE(answer == "T" || answer == "F") << text;
    // The comparison adds 1 for a "T" and 0 for anything else.
    true_statements += answer == "T";
  }
  EXPECT_EQ(true_statements, board::statement_count / 2);
  // Nothing may follow the last answer; a surplus statement would otherwise go unnoticed, since
  // the loop stops at 24.
  EXPECT_TRUE(items.at_end());

  // The picture: the start block is square 0 without its token.
  HeadlessHost host;
  // The data directory itself is the root here, so the picture is loaded by its bare name, with no
  // directory before it.
  Console console(host, FileSystem(data));
  console.set_mode(ScreenMode::graphics320);
  console.load_picture("Board.PIC", 0);
  // The loop above has pushed a block for every square even when a check failed, so there is a
  // first one.
  const board::PixelBox& square_0 = blocks.front();
  EXPECT_EQ(console.point(square_0.left, square_0.bottom), 3);
  EXPECT_EQ(console.point(board::start_block.left, board::start_block.bottom), 3);
}

// The table below fills the fields by position. An empty `to` removes the line, and `message` need
// only be a part of what the builder prints.
struct Change {
  const char* file;  // under data/
  const char* from;  // a whole line, replaced by `to`
  const char* to;
  const char* message;
};

class BoardBuilder : public testing::DataBuilderTest {};

TEST_F(BoardBuilder, EachCheckFailsTheBuildWithItsPlaceAndReason) {
  const char* picture = "pictures/Board.draw";
  const char* statements = "games/board/BORDATA.DTA.txt";
  // The text must match the source line exactly, padding blanks included, or the search for it
  // fails.
  const char* jerkline =
      "T Vesk is the jerkline skinner on the ranch.                | vesk-at-noon";
  const char* eight_chapters =
      "F The novel is divided into eight chapters.                 | hunters-arrive";
  const Change changes[] = {
      {picture, "place 7 6 100 25 119", "place 7 6 70 25 89",
       "Board.draw:359: square 46 (6, 70)-(25, 89) overlaps the die window"},
      {picture, "place 1 76 147 95 166", "place 1 60 147 79 166", "overlaps square 1"},
      {picture, "place 1 76 147 95 166", "place 1 76 147 96 166",
       "is 21 x 20, not a 20 x 20 token block"},
      {picture, "place 1 76 147 95 166", "place 1 160 170 179 189", "overlaps the sound indicator"},
      {picture, "place 7 6 124 25 143", "", "47 places; the board has 48 squares"},
      {picture, "place 2 164 147 183 166", "place 3 164 147 183 166",
       "square 6 is in stretch 3 after stretch 1"},
      {picture, "place 2 186 147 205 166", "place 1 186 147 205 166",
       "square 7 is in stretch 1 after stretch 2"},
      {picture, "box 98 147 117 166 white", "", "square 3 has no white outline at its place"},
      {picture, "fill_box 55 148 72 165 cyan", "",
       "square 1 is black inside, but its kind shows cyan"},
      {picture, "paint 40 155 magenta border white", "paint 40 155 cyan border white",
       "square 0 is not the start block (0, 149)-(22, 168) with the token on it"},
      {picture, "fill_box 82 117 84 118 magenta", "fill_box 82 117 84 118 white",
       "die face 1 (76, 105)-(90, 130) shows 0 pips"},
      {picture, "# face 6", "pixel 210 110 white",
       "the prompt frame area (76, 104)-(224, 130) is drawn on at (210, 110)"},
      {picture, "# face 6", "pixel 10 70 white", "the die window (7, 62)-(31, 87) is drawn on"},
      {picture, "# face 6", "pixel 170 170 white",
       "the sound indicator (160, 168)-(239, 175) is drawn on"},
      {statements, eight_chapters, "", "23 statements; the deck holds 24"},
      {statements, eight_chapters,
       "T The novel is divided into eight chapters.                 | hunters-arrive",
       "BORDATA.DTA.txt: 13 true statements and 11 false; half of them must be true, half false "
       "(the true ones are on lines 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 and 29)"},
      {statements, jerkline, "F Vesk is the jerkline skinner on the ranch. | vesk-at-noon",
       "11 true statements and 13 false; half of them must be true, half false (the false ones "
       "are on lines 8, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 and 30)"},
      {statements, jerkline,
       "T Vesk is the jerkline skinner on the ranch, and the men listen to him. | vesk-at-noon",
       "does not fit two lines of 32"},
      {statements, jerkline, "T Vesk is the \"jerkline skinner\". | vesk-at-noon",
       "no double quote"},
      {statements, jerkline, "T Tobrik and Dorran come from Dunmere, further north. | vesk-at-noon",
       "BORDATA.DTA.txt:8: the statement is there twice"},
      {statements, jerkline, "Vesk is the jerkline skinner on the ranch. | vesk-at-noon",
       "a statement line is 'T ' or 'F ' and the statement"},
      // What shows the statement true or false.
      {statements, jerkline, "T Vesk is the jerkline skinner on the ranch.",
       "BORDATA.DTA.txt:8: the statement names no scene or [quotation] that shows it, after a bar"},
      {statements, jerkline, "T Vesk is the jerkline skinner on the ranch. | vesk-at-night",
       "BORDATA.DTA.txt:8: scene 'vesk-at-night' is not in the story's timeline"},
      {statements, jerkline, "T Vesk is the jerkline skinner on the ranch. | [from-nowhere]",
       "BORDATA.DTA.txt:8: no quotation [from-nowhere] in the quotation bank"},
      {statements, jerkline, "T Vesk is the jerkline skinner on the ranch. |",
       "BORDATA.DTA.txt:8: names no scene or quotation of the story"},
  };
  for (const Change& c : changes) {
    const fs::path file = source() / c.file;
    const std::string original = testing::read_file(file);
    // With the line end included, a longer line that merely begins with the same text does not
    // match, and a removed line leaves no blank one behind.
    const std::string from = std::string(c.from) + "\n";
    const std::size_t at = original.find(from);
    // A row that no longer matches the sources stops the whole test here, before the file has been
    // touched.
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string changed = original;
    changed.replace(at, from.size(), *c.to ? std::string(c.to) + "\n" : std::string());
    testing::write_file(file, changed);
    const testing::BuildResult result = build();
    // This check and the next do not end the test on failure, so the original file is still put
    // back below.
    EXPECT_NE(result.status, 0) << c.to;
    EXPECT_NE(result.messages.find(c.message), std::string::npos) << c.to << "\n"
                                                                  << result.messages;
    // Each row must start from the unchanged sources, or its build could fail for the previous
    // row's reason.
    testing::write_file(file, original);
  }
  // The restored sources build, which shows that the failures came from the changed lines and not
  // from the copy itself.
  EXPECT_EQ(build().status, 0);
}

}  // namespace
}  // namespace tw::board
