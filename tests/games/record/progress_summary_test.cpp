// What YOUR PROGRESS reads of the record: the delivered index of items, calendar dates, each item's
// state, and the order of a review round; and the record service a run installs, which tells a
// damaged record and a failing write once each.
#include "games/record/progress_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/files.h"
#include "games/game_services.h"
#include "games/record/calendar_days.h"
#include "games/record/progress_screen.h"
#include "games/record/student_record.h"
#include "host/headless_host.h"
#include "support/files.h"
#include "toolkit/session.h"

namespace tw::record {
namespace {

namespace fs = std::filesystem;

// Checks the pieces behind the progress screen from the bottom up: date text to day numbers and
// back, lines of the item index, then the summary, CSV and review round computed from a record and
// a list of known items. Days count from 1970-01-01, and the summary and review tests pass the day
// in, so their results do not depend on the clock. The last test goes through a session and a
// headless host, whose notices show what the student is told.
TEST(CalendarDays, DatesReadAndWriteAsTheCalendarHasThem) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> day;
  };
  // An empty day means the text is refused. 2028 is a leap year and 2027 is not, so only the first
  // has a 29 February; the last day of 1969 is a real date but falls before day 0.
  const Case cases[] = {
      {"1970-01-01", 0},
      {"2027-01-03", 20821},
      {"2028-02-29", 21243},
      {"2027-02-29", {}},
      {"2027-02-30", {}},
      {"2027-13-01", {}},
      {"2027-1-03", {}},
      {"27-01-03", {}},
      {"2027/01/03", {}},
      {"2027-01-03 ", {}},
      {"", {}},
      {"1969-12-31", {}},
      {"next June", {}},
      {"+027-01-03", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_calendar_date(c.text), c.day) << c.text;
    // Only accepted dates are written back, and they must give the same text.
    if (c.day) {
      EXPECT_EQ(calendar_date_text(*c.day), c.text);
    }
  }
}

TEST(ItemIndex, ReadsItsLinesAndSkipsWhatIsNoItem) {
  // The fields are game, place, id, chapter, page and prompt, parted by tabs. The prompt may be
  // empty but its tab must be there, which is why the line with four tabs is skipped.
  const std::string text = std::string(item_index_header) +
                           "\n"
                           "quotation_quiz\tquotquiz.dta:1\tbum-steer\t1\t3\t\n"
                           "missing_words\tDREAM.MWD:2\tDREAM.MWD:2\t1\t9\t[Hurt] by Dorran.\r\n"
                           "board\tBORDATA.DTA:1\tvesk\tone\t3\t\n"  // chapter not a number
                           "board\tBORDATA.DTA:2\tvesk\t1\t3\n"      // a field missing
                           "board\t\tvesk\t1\t3\t\n"                 // no place
                           "quotation_quiz\tquotquiz.dta:1\tagain\t1\t3\t\n"  // a place twice
                           "# a comment\n\n";
  const ItemIndex all = ItemIndex::parse(text);
  ASSERT_EQ(all.items().size(), 2u);
  // Lookup is by place. The later line with the same place does not replace the first, so the id
  // is not "again".
  EXPECT_EQ(all.at("quotquiz.dta:1")->id, "bum-steer");
  // The line ends in CR LF, and the carriage return must not stay in the prompt.
  EXPECT_EQ(all.at("DREAM.MWD:2")->prompt, "[Hurt] by Dorran.");
  EXPECT_EQ(all.at("DREAM.MWD:2")->page, 9);
  EXPECT_EQ(all.at("BORDATA.DTA:1"), nullptr);
  EXPECT_EQ(ItemIndex::parse(text, "missing_words").items().size(), 1u);
  // What the builder writes reads back.
  const IndexedItem item{"board", "BORDATA.DTA:3", "vesk-is-the-jerkline-skinner", 2, 27, ""};
  // The line is parsed without the header before it, so the header is not required.
  EXPECT_EQ(ItemIndex::parse(item_index_line(item)).at("BORDATA.DTA:3")->id, item.id);
}

TEST(ItemIndex, SlugsAreTheFirstEightWordsInLowerCase) {
  EXPECT_EQ(item_slug("Vesk is the jerkline skinner on the ranch."),
            "vesk-is-the-jerkline-skinner-on-the-ranch");
  // The apostrophe is dropped without splitting the word, and the slug stops after the eighth
  // word, "in".
  EXPECT_EQ(item_slug("Ferrit's wife is never given a name in the novel."),
            "ferrits-wife-is-never-given-a-name-in");
  EXPECT_EQ(item_slug("TOBRIK"), "tobrik");
  // Text with no words still gets an id that is not empty.
  EXPECT_EQ(item_slug("..."), "item");
}

struct Recorded {
  // The three members are built in this order, each from the one before, so they must not be
  // rearranged.
  fs::path home = tw::testing::fresh_test_directory();
  FileSystem files{home};
  AnswerRecord record = AnswerRecord::open(files).record;
};

TEST(ProgressSummary, EachItemIsSecureLearningDueOrNotYetMet) {
  Recorded r;
  const std::int64_t day = 20821;
  r.record.record(r.files, {"quotation_quiz", "a", Grade::good, 1, std::nullopt}, day);
  r.record.record(r.files, {"quotation_quiz", "b", Grade::again, 2, std::nullopt}, day);
  // Swaps are recorded as negative scores so that the higher score is the better: -9 beats -12 and
  // is shown as 9 swaps.
  r.record.record(r.files, {"plot_swap", "beginners", Grade::good, 0, -9}, day);
  r.record.record(r.files, {"plot_swap", "beginners", Grade::good, 0, -12}, day);
  const std::vector<IndexedItem> known = {{"quotation_quiz", "q:1", "a", 1, 3, ""},
                                          {"quotation_quiz", "q:2", "b", 2, 20, ""},
                                          {"quotation_quiz", "q:3", "c", 2, 21, ""}};
  const ProgressSummary next_day = summarize(r.record, known, day + 1);
  const StateCounts& quiz = next_day.games[2].second;
  EXPECT_EQ(next_day.games[2].first, "QUOTATION QUIZ");
  EXPECT_EQ(quiz.due, 1);  // b, missed yesterday
  EXPECT_EQ(quiz.secure, 1);
  EXPECT_EQ(quiz.not_met, 1);
  // Chapters are indexed by their number. Chapter 2 has b, which is due, and c, which was never
  // answered.
  EXPECT_EQ(next_day.chapters[2].due + next_day.chapters[2].not_met, 2);
  EXPECT_EQ(next_day.plot_swap_best_swaps[0], 9);  // the fewest swaps
  // An item never answered is not a missed one, so c stays out of the list.
  ASSERT_EQ(next_day.most_missed.size(), 1u);
  EXPECT_EQ(next_day.most_missed[0].id, "b");
  // Weeks later the one answered right is no longer secure, and comes round.
  const ProgressSummary later = summarize(r.record, known, day + 60);
  // By day 60 a has come due as well as b.
  EXPECT_EQ(later.games[2].second.due, 2);
  const std::string csv = progress_csv(r.record, known, day + 1);
  // After the state come the due date, the answers and the right ones. The day after 20821 is
  // 2027-01-04, and b has one answer, none right.
  EXPECT_NE(csv.find("b,quotation_quiz,2,due,2027-01-04,1,0\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("c,quotation_quiz,2,not yet met,,0,0\n"), std::string::npos) << csv;
  // This item is not in the known list but still gets its row from the record.
  EXPECT_NE(csv.find("beginners,plot_swap,0,"), std::string::npos) << csv;
}

TEST(ReviewRound, MostOverdueFirstAtMostTwentyMixedAcrossGames) {
  Recorded r;
  std::vector<IndexedItem> known;
  // 15 quotations missed on day 0 and 15 statements missed on day 3: all due by day 10.
  for (int k = 1; k <= 15; ++k) {
    known.push_back(
        {"quotation_quiz", "q:" + std::to_string(k), "q" + std::to_string(k), 1, 1, ""});
    known.push_back({"board", "b:" + std::to_string(k), "b" + std::to_string(k), 2, 20, ""});
    r.record.record(
        r.files, {"quotation_quiz", "q" + std::to_string(k), Grade::again, 1, std::nullopt}, 20000);
    r.record.record(r.files, {"board", "b" + std::to_string(k), Grade::again, 2, std::nullopt},
                    20003);
  }
  known.push_back({"plot_swap", "beginners", "beginners", 0, 0, ""});  // never in a review
  r.record.record(r.files, {"plot_swap", "beginners", Grade::good, 0, -3}, 20000);
  bool any_due = false;
  const std::vector<IndexedItem> round = review_items(r.record, known, 20010, any_due);
  EXPECT_TRUE(any_due);
  ASSERT_EQ(round.size(), 20u);
  int quotations = 0;
  for (std::size_t k = 0; k < round.size(); ++k) {
    quotations += round[k].game == "quotation_quiz";
    // With fifteen quotations and five statements the games can alternate only for the first ten
    // places; the other ten are all quotations.
    if (k > 0 && k < 10) {
      EXPECT_NE(round[k].game, round[k - 1].game) << k;
    }
  }
  EXPECT_EQ(quotations, 15);  // the more overdue: all fifteen, and five statements
  EXPECT_EQ(round[0].game, "quotation_quiz");

  // Nothing due: the least secure of those answered.
  const std::vector<IndexedItem> none = review_items(r.record, known, 20000, any_due);
  EXPECT_FALSE(any_due);
  EXPECT_EQ(none.size(), 20u);
}

TEST(StudentRecord, ADamagedRecordAndAFailingWriteAreEachToldOnce) {
  const fs::path home = tw::testing::fresh_test_directory();
  tw::testing::write_file(home / std::string(record_file_name), "not a record\n");
  HeadlessHost host;
  Console console(host, FileSystem(home));
  Session session(console);
  install_record(session, std::nullopt);
  // Asserted before the first notice is read, so a missing notice ends the test instead of
  // indexing an empty list.
  ASSERT_EQ(host.notices().size(), 1u);
  EXPECT_NE(host.notices()[0].find("ANSWERS.BAD"), std::string::npos) << host.notices()[0];
  EXPECT_TRUE(fs::exists(home / std::string(damaged_record_name)));

  // The record's place taken by a folder: every write fails, told once, and the game goes on.
  fs::create_directory(home / std::string(record_file_name));
  for (int k = 0; k < 3; ++k)
    report_answer(session, {"hangman", "tobrik", Grade::good, 0, std::nullopt});
  // Three failed writes add a single notice to the one about the damage, which makes two.
  ASSERT_EQ(host.notices().size(), 2u);
  EXPECT_NE(host.notices()[1].find("not being recorded"), std::string::npos);
}

}  // namespace
}  // namespace tw::record
