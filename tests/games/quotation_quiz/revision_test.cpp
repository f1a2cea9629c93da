// Revision, and the quiz's menu and loading with good and bad data files.
#include <gtest/gtest.h>

#include <string>

#include "games/quotation_quiz/quiz_screens.h"
#include "games/quotation_quiz/quotation_quiz_record.h"
#include "quiz_fixture.h"
#include "support/error_helpers.h"

namespace tw::quotation_quiz {
namespace {

namespace fs = std::filesystem;
using testing::error_code_of;
using testing::QuizHarness;
using testing::shows;
using testing_shell::menu_keys;

// Plays the quotation quiz in-process through a QuizHarness: each test writes a data file, runs
// the game on a key script and reads the screens back. The host's snapshots hold the screen as it
// stood at each key, so after the three keys of menu_keys(3) index 3 is the first screen past the
// menu. The harness's console holds what is left once the run ends, which is how a return to the
// menu or a message left by an error is checked. The last test scripts a menu item and an answer
// plan instead of keys.
TEST(QuotationRevision, ShowsEachQuotationWithItsDetailsThenTheEnd) {
  QuizHarness quiz;
  std::vector<QuotationRecord> records = testing::fixture_records(2);
  // A long context first, so that the second screen shows its shorter one blanking the rest.
  records[0].context = std::string(150, 'c');
  // The loop below tells the two records apart by the start of this name.
  records[0].speaker = "A speaker with a long name";
  quiz.write_quotations(records);
  // The two spaces pass the quotations and x passes the end. The run gives false here, while the
  // tests that leave through the menu's return items get true.
  ASSERT_FALSE(quiz.run(quotation_quiz_game, menu_keys(3) + "  x"));
  const auto& shots = quiz.host.snapshots;
  ASSERT_EQ(shots.size(), 6u);  // the three menu keys, two quotations, the end
  const auto& first = shots[3];
  const auto& second = shots[4];
  // Gives 50 characters of the quotation when it opens with the fixture's words, otherwise an
  // empty string, so a misplaced quotation fails the check against "".
  const auto& the_one = [&](const testing_shell::Snapshot& shot) {
    return shot.text_at(4, 15, 20) == "These are the words " ? shot.text_at(4, 15, 50)
                                                             : std::string();
  };
  EXPECT_NE(the_one(first), "");
  EXPECT_EQ(first.text_at(2, 33, 15), " QUOTATION # 1 ");
  EXPECT_EQ(second.text_at(2, 33, 15), " QUOTATION # 2 ");
  EXPECT_EQ(first.text_at(12, 32, 19), " QUOTATION CONTEXT ");
  // The pieces add up to a whole row of 80: 5 + 26 + 30 + 17 + 2.
  EXPECT_EQ(first.row(25), "     ANY KEY FOR NEXT QUOTATION" + std::string(30, ' ') +
                               "<ESC> FOR MENU   " + std::string(2, ' '));
  // Which record came first is the draw's; each screen shows that record's details.
  for (const auto* shot : {&first, &second}) {
    const bool long_one = shows(shot->row(13), "A speaker with");
    const QuotationRecord& r = records[long_one ? 0 : 1];
    SCOPED_TRACE(r.speaker);
    // Each value takes the place of its label's trailing blank.
    EXPECT_EQ(shot->text_at(13, 16, 8 + r.speaker.size() + 3), "SPEAKER:" + r.speaker + "   ");
    // The widths fit one-digit numbers only: 9 for the label, 1 digit and 2 blanks make 12, and
    // for the page 6 + 1 + 2 make 9. A fixture with a chapter or page of 10 would need wider
    // reads.
    EXPECT_EQ(shot->text_at(14, 16, 12),
              "CHAPTER: " + std::to_string(static_cast<int>(r.chapter)) + "  ");
    EXPECT_EQ(shot->text_at(15, 16, 9), "PAGE: " + std::to_string(static_cast<int>(r.page)) + "  ");
    if (long_one) {
      // The 150 characters wrap at 52 into rows of 52, 52 and 46, on screen rows 18 to 20.
      EXPECT_EQ(shot->text_at(18, 16, 52), std::string(52, 'c'));
      EXPECT_EQ(shot->text_at(20, 16, 46), std::string(46, 'c'));
    } else {
      EXPECT_EQ(shot->text_at(18, 16, r.context.size()), r.context);
      // Row 20 held 46 letters on the long record's screen. When that record was drawn first, this
      // shows that they were wiped.
      EXPECT_EQ(shot->text_at(20, 16, 52), std::string(52, ' '));
    }
  }
  const auto& end = shots[5];
  EXPECT_EQ(end.text_at(9, 27, 26), "That's all the quotations.");
  EXPECT_EQ(end.text_at(11, 30, 20), "Any Key to continue.");
  EXPECT_EQ(end.text_at(1, 1, 3), "\xB1\xB1\xB1");
  EXPECT_EQ(testing::visible_row(quiz.console, 2).find("QUOTATION QUIZ MENU") != std::string::npos,
            true);
}

TEST(QuotationRevision, EscReturnsToTheMenuAndNoQuotationsGoStraightToTheEnd) {
  {
    QuizHarness quiz;
    quiz.write_quotations(testing::fixture_records(3));
    quiz.run(quotation_quiz_game, menu_keys(3) + "{Esc}");
    EXPECT_TRUE(shows(testing::visible_row(quiz.console, 2), "QUOTATION QUIZ MENU"));
    // Esc answers the first quotation, and neither the other two quotations nor the end screen
    // asks for a key.
    EXPECT_EQ(quiz.host.snapshots.size(), 4u);  // three menu keys and Esc
  }
  {
    QuizHarness quiz;
    quiz.write_quotations({});
    quiz.run(quotation_quiz_game, menu_keys(3) + " ");
    // With no records the end screen is already the first one after the menu keys.
    EXPECT_EQ(quiz.host.snapshots[3].text_at(9, 27, 26), "That's all the quotations.");
  }
}

TEST(QuotationQuizMenu, ShowsItsItemsLoadsAndLeaves) {
  QuizHarness quiz;
  quiz.write_quotations(testing::fixture_records(1));
  // Starts as false so that the check after the run shows the quiz turning sound on as it leaves.
  quiz.session.games.sound = false;
  EXPECT_TRUE(quiz.run(quotation_quiz_game, menu_keys(5)));
  EXPECT_TRUE(quiz.session.games.back_to_main);
  EXPECT_TRUE(quiz.session.games.sound);
  const auto& menu = quiz.host.snapshots[0];
  EXPECT_EQ(testing_shell::menu_title(menu), "QUOTATION QUIZ MENU");
  for (const char* item :
       {"QUIZ", "INSTRUCTIONS", "REVISION", "RETURN TO GAMES MENU", "RETURN TO MAIN MENU"})
    EXPECT_NE(menu.text.find(item), std::string::npos) << item;

  // No quotations are written here, so the menu must open and return without reading the data
  // file.
  QuizHarness back;
  EXPECT_TRUE(back.run(quotation_quiz_game, menu_keys(4)));
  EXPECT_FALSE(back.session.games.back_to_main);
}

TEST(QuotationQuizMenu, InstructionsShowTheDeliveredInstructionsThenTheMenu) {
  QuizHarness quiz;
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "data" / "QUOTQUIZ.INS",
                quiz.data / "QUOTQUIZ.INS");
  fs::copy_file(fs::path(TARNWICK_DELIVERED_DIR) / "screen.pic", quiz.home / "screen.pic");
  quiz.run(quotation_quiz_game, menu_keys(2) + "{Esc}");
  // The last snapshot is the instructions screen waiting for Esc; the console checked afterwards
  // shows where Esc led.
  EXPECT_NE(quiz.host.snapshots.back().text.find("QUOTATION QUIZ INSTRUCTIONS"), std::string::npos);
  EXPECT_NE(quiz.host.snapshots.back().text.find("Who said it?"), std::string::npos);
  EXPECT_TRUE(shows(testing::visible_row(quiz.console, 2), "QUOTATION QUIZ MENU"));
}

struct BadData {
  const char* name;
  std::string bytes;  // empty: no file
  int error;
  bool while_loading;  // the loading message still on screen
};

TEST(QuotationQuizLoading, BadDataFilesAreRunTimeErrors) {
  // Holds the first five fields with a trailing comma, so each case adds only the context, chapter
  // and page, or stops early.
  const std::string record = "\"Words.\",\"Right\",\"Wrong a\",\"Wrong b\",\"Wrong c\",";
  const BadData cases[] = {
      {"no quotquiz.dta", "", error_code::file_not_found, true},
      {"fewer records than its count", "2\r\n" + record + "\"Context.\",1,2\r\n",
       error_code::input_past_end, true},
      {"a record cut short", "1\r\n" + record + "\"Context.\"\r\n", error_code::input_past_end,
       true},
      {"a negative count", "-1\r\n", error_code::subscript_out_of_range, true},
      {"a context of seven lines",
       "1\r\n" + record + "\"" + std::string(7 * 52 - 1, 'x') + "\",1,2\r\n",
       error_code::subscript_out_of_range, false},
  };
  // The last case has 7 * 52 - 1 = 363 characters, more than the 312 that six rows of 52 can hold.
  // It loads, and fails only after the loading message has gone.
  for (const BadData& c : cases) {
    SCOPED_TRACE(c.name);
    QuizHarness quiz;
    if (!c.bytes.empty()) QuizHarness::write_bytes(quiz.data / "quotquiz.dta", c.bytes);
    EXPECT_EQ(error_code_of([&] { quiz.run(quotation_quiz_game, "{Enter}"); }), c.error);
    EXPECT_EQ(shows(testing::visible_row(quiz.console, 8), "to find a few good quotes...."),
              c.while_loading);
  }
}

TEST(QuotationQuizLoading, AnEmptyQuotationEndsTheDrawInsteadOfHangingIt) {
  QuizHarness quiz;
  std::vector<QuotationRecord> records = testing::fixture_records(2);
  records[1].quotation.clear();
  quiz.write_quotations(records);
  quiz.host.menu_items = {1};
  quiz.host.plans = {"R"};
  quiz.run(quotation_quiz_game);
  ASSERT_NE(quiz.first_seen(7, "<< SCORE >>"), nullptr);
  // One of the two records can be asked, so a single right answer must lead to the score with one
  // attempt counted.
  EXPECT_EQ(quiz.first_seen(7, "<< SCORE >>")->text_at(9, 20, 25), "Questions Attempted :  1 ");
}

}  // namespace
}  // namespace tw::quotation_quiz
