// MATCH MAKER's data: the builder's checks on small fixtures, and the delivered pairs and board.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "games/match_maker/match_maker_deal.h"
#include "host/headless_host.h"
#include "support/text.h"
#include "toolkit/frames.h"
#include "toolkit/wrap_text.h"
#include "tools/data_builder_fixture.h"

namespace tw::match_maker {
namespace {

using testing::BuildResult;
using testing::read_file;
using testing::write_file;

// `count` character pairs with distinct texts, of people outside the story (who stand on no
// scene, as the author does).
std::string pairs_source(int count) {
  std::string text = "# a fixture\n";
  // Numbering starts at 1, so with 30 pairs "Reader 3" and "Who reads page 7" both exist, and the
  // duplicate cases below can clash with one side of a pair at a time.
  for (int n = 1; n <= count; ++n)
    text +=
        "character: Reader " + std::to_string(n) + " | Who reads page " + std::to_string(n) + "\n";
  return text;
}

// The delivered board source with one text replaced.
std::string board_source_with(const std::string& from, const std::string& to) {
  std::string text = read_file(std::filesystem::path(TARNWICK_SOURCE_DIR) / "data" / "games" /
                               "match_maker" / "MatchScr.BAS.txt");
  // A fragment that no longer occurs in the delivered board fails here by name, rather than
  // leaving a case to build an unchanged board.
  EXPECT_TRUE(testing::replace_first(text, from, to)) << from;
  return text;
}

class MatchMakerBuilder : public testing::DataBuilderTest {};

TEST_F(MatchMakerBuilder, EachCheckFailsTheBuildWithItsReason) {
  // The bar opens the row, so the digit is the fifth character after it, which is the column 5
  // that the first board case expects in its message.
  const std::string card_1_row = "| ║ │1 │ │2 │";
  struct Case {
    const char* file;
    // The whole content of the file, not a change to it.
    std::string text;
    // A part of the expected message, found anywhere in the build's output.
    const char* reason;
  };
  // Each text breaks one rule and keeps the others where it can. 29 pairs are enough for the
  // board's 15 but not for the game's 30. The long place text is 6 + 60 + 12 = 78 characters,
  // exactly three lines of 26, yet it wraps to 4, so the check has to count wrapped lines and not
  // characters. The stray "x" replaces one of 46 spaces (15 + 1 + 30), which keeps the row's width
  // and leaves only the difference between the rows to report.
  const Case cases[] = {
      {"MatchUp.DTA.txt", pairs_source(14), "14 pairs cannot fill the board's 15"},
      {"MatchUp.DTA.txt", pairs_source(29), "the game needs at least 30"},
      {"MatchUp.DTA.txt", pairs_source(30) + "character: Reader 3 | Somebody else\n",
       "a card would match two pairs"},
      {"MatchUp.DTA.txt", pairs_source(30) + "character: READER  3 | Somebody else\n",
       "a card would match two pairs"},
      {"MatchUp.DTA.txt", pairs_source(30) + "character: Alone | Who reads page 7\n",
       "a card would match two pairs"},
      {"MatchUp.DTA.txt", pairs_source(30) + "quotation: no-such-words | Said by Tobrik\n",
       "no quotation 'no-such-words'"},
      {"MatchUp.DTA.txt", pairs_source(30) + "quotation: hold-on | Said by Tobrik, wrongly\n",
       "the words of Dorran go with 'Said by Dorran ...'"},
      {"MatchUp.DTA.txt", pairs_source(30) + "event: Something happens | Chapter 7 | the-fight\n",
       "an event goes with 'Chapter 1' to 'Chapter 6'"},
      {"MatchUp.DTA.txt", pairs_source(30) + "person: Tobrik | Strong\n", "kind 'person'"},
      {"MatchUp.DTA.txt", pairs_source(30) + "place without a kind | x\n",
       "expected 'kind: first text | second text | scene or [quotation]'"},
      {"MatchUp.DTA.txt", pairs_source(30) + "place: The yard | | newcomers\n", "an empty text"},
      {"MatchUp.DTA.txt",
       pairs_source(30) + "place: The yard | Where " + std::string(60, 'x') +
           " a b c d e f | newcomers\n",
       "takes 4 lines of 26 columns; a panel holds 3"},
      {"MatchScr.BAS.txt", board_source_with(card_1_row, "| ║ │7 │ │2 │"),
       "card 1 does not show '1 ' at row 4, column 5"},
      {"MatchScr.BAS.txt", board_source_with("|BBBBppBBBpp", "|BBBBppBGBpp"),
       "card 1: the board around it is not blue at row 5, column 8"},
      {"MatchScr.BAS.txt", board_source_with("T = 14 on 1", "T = 14 on 3"),
       "the board around it is not blue"},
      {"MatchScr.BAS.txt", board_source_with("q = 13 on 5", "q = 13 on 4"),
       "is not magenta inside"},
      {"MatchScr.BAS.txt", board_source_with("G = 15 on 2", "G = 15 on 6"),
       "the prompt area is not green"},
      {"MatchScr.BAS.txt", board_source_with("B = 15 on 1", "B = 14 on 1"),
       "its number is not white on blue"},
      {"MatchScr.BAS.txt",
       board_source_with("│24│ ║" + std::string(46, ' '),
                         "│24│ ║" + std::string(15, ' ') + "x" + std::string(30, ' ')),
       "rows 3-8 and 11-16 differ at row 8, column 50"},
      {"MatchScr.BAS.txt",
       board_source_with("[colours]\n|" + std::string(80, 'B') + "|\n", "[colours]\n"),
       "needs 25 rows of characters and 25 of colours"},
      {"MatchScr.BAS.txt", board_source_with("B = 15 on 1", "B = 15 on 9"),
       "expected 'letter = foreground on background'"},
      {"MatchScr.BAS.txt", board_source_with("p = 3 on 1\n", ""), "is not in the legend"},
  };
  for (const Case& c : cases) {
    // The framework calls SetUp before the body and TearDown after it, so this order keeps the
    // calls paired. Without it a broken pairs file would still be there when the board cases
    // build.
    TearDown();  // a fresh copy of the sources for each case
    SetUp();
    write_file(source() / "games" / "match_maker" / c.file, c.text);
    const BuildResult result = build();
    // The status alone would also accept a build that failed for some other reason, so the message
    // is checked too.
    EXPECT_NE(result.status, 0) << c.reason;
    EXPECT_NE(result.messages.find(c.reason), std::string::npos) << result.messages;
  }
}

TEST(MatchMakerDelivered, ThePairsAreDistinctAndFitThePanels) {
  HeadlessHost host;
  Console console{host, FileSystem(std::filesystem::path(TARNWICK_DELIVERED_DIR) / "data")};
  Session session{console};
  const std::vector<MatchPair> pairs = read_match_pairs(session);
  EXPECT_GE(pairs.size(), 30u);
  // One set for both sides of the pairs, so a first text equal to another pair's second text is
  // caught as well.
  std::set<std::string> texts;
  for (const MatchPair& pair : pairs)
    for (const std::string& text : {pair.first, pair.second}) {
      EXPECT_TRUE(texts.insert(text).second) << text;
      // A shorter text fits on one line; only one of the full width or more needs wrapping to be
      // measured.
      if (text.size() >= match_panel_width) {
        EXPECT_LE(wrap_text(text, match_panel_width, 10).size(), 3u) << text;
      }
    }
}

TEST(MatchMakerDelivered, TheBoardImageIsOneTextPageWithTheCardNumbers) {
  HeadlessHost host;
  Console console{host, FileSystem(TARNWICK_DELIVERED_DIR)};
  Session session{console};
  // 80 columns by 25 rows, with a character byte and a colour byte for each cell, make 4000.
  EXPECT_EQ(console.read_picture_data(match_board_image).size(), 4000u);
  // The loop reads video memory, so the image has to be on the screen first.
  reveal_screen_image(session, match_board_image, 9);
  for (int card = 1; card <= match_cards; ++card) {
    const CardPlace place = card_place(card);
    std::string number = std::to_string(card);
    // Card 7 becomes "7 ", so the cell after a single digit must hold a space; card 12 stays as it
    // is.
    number.resize(2, ' ');
    const std::size_t at = text_cell_offset(0, place.row, place.column);
    EXPECT_EQ(console.video_memory()[at], static_cast<std::uint8_t>(number[0])) << card;
    // The byte between the two characters is the first cell's colour, so the next character is 2
    // further on.
    EXPECT_EQ(console.video_memory()[at + 2], static_cast<std::uint8_t>(number[1])) << card;
  }
}

}  // namespace
}  // namespace tw::match_maker
