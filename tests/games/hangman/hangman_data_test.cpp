// The delivered data of LOOK OUT, TOBRIK, and the data builder's checks of its word list and its
// picture, run through the builder itself on copies of the sources with one source changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "games/hangman/hangman_layout.h"
#include "host/headless_host.h"
#include "toolkit/items.h"
#include "toolkit/wrap_text.h"
#include "tools/data_builder_fixture.h"

namespace tw::hangman {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::write_file;

// The tests only read from this directory; files to be changed are written under the fixture's
// source() instead.
const fs::path delivered_data = fs::path(TARNWICK_DELIVERED_DIR) / "data";

// Reads the file as a count, then that many pairs of word and definition.
TEST(HangmanData, TheDeliveredWordsKeepTheRules) {
  ItemReader items(read_file(delivered_data / "HANGMAN.DTA"));
  const int count = as_whole(items.read_real());
  EXPECT_GE(count, 40);
  for (int i = 0; i < count; ++i) {
    const std::string word = items.read_string();
    const std::string definition = items.read_string();
    SCOPED_TRACE(word);
    EXPECT_GE(word.size(), 1u);
    // A letter takes two columns of the word's row, so 19 letters fill 38 columns, 3 to 40; a
    // twentieth would run past the screen's edge.
    EXPECT_LE(word.size(), 19u);
    EXPECT_EQ(word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    // wrap_text throws when the text needs more than 6 lines of 52 columns, the room in the
    // definition box.
    EXPECT_NO_THROW(wrap_text(definition, 52, 6));
  }
  // Items left over here would mean that the count is lower than the number of pairs, and the game
  // would miss the last words.
  EXPECT_TRUE(items.at_end());
}

TEST(HangmanData, TheDeliveredPictureIsAGraphicsScreenWithItsFigure) {
  HeadlessHost host;
  Console console{host, FileSystem(delivered_data)};
  console.set_mode(ScreenMode::graphics320);
  console.load_picture("HANGMAN.PIC", 0);
  int figure_pixels = 0;
  // Both bounds are inclusive, so the loops cover the block that the game's tests compare to find
  // the figure.
  for (int y = hangman::figure_top; y <= hangman::figure_bottom; ++y)
    for (int x = hangman::figure_left; x <= hangman::figure_right; ++x)
      figure_pixels += console.point(x, y) != 0;
  // The threshold only tells a drawn figure from an empty block; it does not check the figure's
  // shape.
  EXPECT_GT(figure_pixels, 100);
}

class HangmanBuilder : public testing::DataBuilderTest {
 protected:
  fs::path words() const { return source() / "games" / "hangman" / "HANGMAN.DTA.txt"; }
  fs::path picture() const { return source() / "pictures" / "HANGMAN.draw"; }

  // The delivered words with `entry` ("= WORD" and its definition) added at the end.
  std::string words_with(const std::string& entry) const { return read_file(words()) + entry; }
};

struct WordsFault {
  const char* name;
  std::string entry;    // added to the delivered words
  const char* message;  // in the builder's complaint
};

// Each fault is appended alone to the full word list, so the other rules still hold. "A word
// twice" relies on TOBRIK being in the delivered words.
TEST_F(HangmanBuilder, RejectsWordsThatBreakTheRules) {
  const std::string fine = "A definition that fits.\n";
  std::string seven_lines;
  // Ten of these words take 49 columns and an eleventh would need 54, so 70 words wrap to seven
  // lines of 52, one too many.
  for (int i = 0; i < 70; ++i) seven_lines += "word ";
  const WordsFault faults[] = {
      {"a word of 20 letters", "= ABCDEFGHIJKLMNOPQRST\n" + fine, "1 to 19 letters"},
      {"an empty word", "=\n" + fine, "1 to 19 letters"},
      {"a lower-case letter", "= Tobrik\n" + fine, "only the letters A-Z"},
      {"a blank in the word", "= BUNK HOUSE\n" + fine, "only the letters A-Z"},
      {"a word twice", "= TOBRIK\n" + fine, "comes twice"},
      {"no definition", "= ZZZ\n", "is empty"},
      {"a definition of seven lines", "= ZZZ\n" + seven_lines + "\n", "more than 6 lines"},
      {"a double quote", "= ZZZ\nHe said \"no\".\n", "no double quote"},
      {"a highlight", "= ZZZ\n*Bold.\n", "highlighted"},
  };
  for (const WordsFault& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string original = read_file(words());
    write_file(words(), words_with(f.entry));
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    // A failed status alone could come from another rule, so the complaint must also match this
    // fault and name the word file.
    EXPECT_NE(result.messages.find(f.message), std::string::npos) << result.messages;
    EXPECT_NE(result.messages.find("HANGMAN.DTA.txt:"), std::string::npos) << result.messages;
    // words_with() reads the file again for the next fault, so without this the entries would pile
    // up and an earlier fault could answer for a later one.
    write_file(words(), original);
  }
}

TEST_F(HangmanBuilder, WantsAtLeastFortyWords) {
  std::string words_text;
  // The words run AZ to ZZ for i = 0 to 25, then AZZ to MZZ for 26 to 38: all different and all
  // capitals, so the count is the only rule broken.
  for (int i = 0; i < 39; ++i)
    words_text += "= " + std::string(1, static_cast<char>('A' + i % 26)) +
                  std::string(static_cast<std::size_t>(i / 26 + 1), 'Z') + "\nA word.\n";
  write_file(words(), words_text);
  const testing::BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("at least 40 words, found 39"), std::string::npos)
      << result.messages;
}

// An unchanged source must build to the very bytes of the delivered file, so a delivered list out
// of step with its source fails here too.
TEST_F(HangmanBuilder, WritesTheWordsAsTheGameReadsThem) {
  ASSERT_EQ(build().status, 0);
  EXPECT_EQ(read_file(out() / "data" / "HANGMAN.DTA"), read_file(delivered_data / "HANGMAN.DTA"));
}

// The first occurrence of `from` is replaced: an empty `to` deletes it, and a `to` that repeats
// `from` adds lines after it.
struct PictureFault {
  const char* name;
  std::string from, to;  // a change to the delivered source
  const char* message;
};

TEST_F(HangmanBuilder, RejectsAPictureWhoseFillsLeakOrWhoseCellsAreNotBlank) {
  // This must match the delivered source character for character, as it is searched for as plain
  // text.
  const std::string posts = "repeat 5 -28 0\n  line 193 21 193 48 3\nend\n";
  // The last case writes at column 37 because the sound word takes columns 36 to 38 of row 15.
  const PictureFault faults[] = {
      {"no posts between the steps", posts, "", "leaks out of its region"},
      {"the path open at its right end", "line 248 20 248 49 3\n", "", "leaks out of its region"},
      {"a region too small", "place 3 138 21 191 57", "place 3 138 21 191 48",
       "wrong guess 3 leaks"},
      {"a region missing", "place 5 82 21 135 57\n", "", "no place is declared for fill region 5"},
      {"a region twice", "place 5 82 21 135 57\n", "place 5 82 21 135 57\nplace 5 0 0 9 9\n",
       "declared twice"},
      {"a label on the message row", posts, posts + "text 24 5 \"X\"\n", "writes at row 24"},
      {"a label under the sound word", posts, posts + "text 15 37 \"X\"\n", "row 15, column 37"},
  };
  for (const PictureFault& f : faults) {
    SCOPED_TRACE(f.name);
    const std::string original = read_file(picture());
    std::string changed = original;
    const std::size_t at = changed.find(f.from);
    // Stops before anything is written when the source no longer holds the text; replace() would
    // throw on npos.
    ASSERT_NE(at, std::string::npos) << f.from;
    changed.replace(at, f.from.size(), f.to);
    write_file(picture(), changed);
    const testing::BuildResult result = build();
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.messages.find(f.message), std::string::npos) << result.messages;
    write_file(picture(), original);
  }
}

TEST_F(HangmanBuilder, RejectsAPictureWithoutItsFigure) {
  // The figure's commands lie between these two comments of the source.
  std::string changed = read_file(picture());
  const std::size_t start = changed.find("# ---- Tobrik");
  const std::size_t end = changed.find("# ---- the old camp");
  // A missing first marker gives npos, the largest size, and fails here before the erase.
  ASSERT_LT(start, end);
  changed.erase(start, end - start);
  write_file(picture(), changed);
  const testing::BuildResult result = build();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.messages.find("the figure's block"), std::string::npos) << result.messages;
}

}  // namespace
}  // namespace tw::hangman
