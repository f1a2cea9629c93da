// The class record on both databases: the schema built and migrated step by step with what it
// holds kept, a newer database refused, the rules the schema holds (one open game a code, one name
// a game, one answer a question), and the reports and CSV read back from it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "classroom/class_reports.h"
#include "classroom/class_store.h"
#include "support/postgres_server.h"
#include "support/process_helpers.h"

namespace tw::classroom {
namespace {

using testing::PostgresServer;

// One database of either kind, fresh for each test, and raw SQL on it.
class Database {
 public:
  // The SQLite branch only builds a path inside the temporary folder; the PostgreSQL branch asks
  // the shared server for a new database, so that server must be available before this runs with
  // true.
  explicit Database(bool postgres) : postgres_(postgres), dir_("class-store") {
    if (postgres_) {
      url_ = PostgresServer::shared().new_database();
      name_ = url_.substr(url_.find(":///") + 4, url_.find('?') - url_.find(":///") - 4);
    } else {
      url_ = (dir_.path / "class.sqlite").string();
    }
  }
  const std::string& url() const { return url_; }
  // Runs SQL past the store, so that a test can plant rows and versions directly. On SQLite it
  // opens a second connection to the same file and closes it before returning, while the store
  // under test may still have its own open.
  bool execute(const std::string& sql) const {
    if (postgres_) return PostgresServer::shared().execute(name_, sql);
    sqlite3* db = nullptr;
    sqlite3_open(url_.c_str(), &db);
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }

 private:
  bool postgres_;
  testing::TempDir dir_;
  std::string url_, name_;
};

class ClassStoreTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // This check must come before the emplace, which would ask the server for a database. The skip
    // returns from SetUp, leaving database_ empty, and the test body is then not run.
    if (GetParam() && !PostgresServer::shared().available())
      GTEST_SKIP() << PostgresServer::shared().why_not();
    database_.emplace(GetParam());
  }
  Database& database() { return *database_; }
  std::optional<Database> database_;
};

// The values go by position, so they must follow the field order of GameRow. The tests rely on
// "room-4" as the server whose games are ended, and on the empty last value for a game still open.
GameRow a_game(const std::string& code) {
  return {0, code, "who-said-it", "room-4", 20, false, 1000, std::nullopt};
}

// Answers refer to these questions by their numbers, 1 and 2, and to choices by index from 0, so
// "Dorran" is right in both: index 0 in the first, 1 in the second. The comma in the first prompt
// and the leading "=" of "=cmd" are there for the CSV checks.
std::vector<QuestionRow> two_questions() {
  return {
      {1,
       "who-said-it",
       "A quotation, with a comma",
       {"Dorran", "Vesk", "Grell", "Stannet"},
       0,
       2,
       31,
       "quotation:a"},
      {2, "who-said-it", "Another", {"Vesk", "Dorran", "Ferrit", "=cmd"}, 1, 5, 80, "quotation:b"}};
}

TEST_P(ClassStoreTest, EachSchemaStepIsTakenInTurnAndKeepsWhatTheDatabaseHolds) {
  // Opening a store builds no schema by itself: the version stays 0 until migrate is called.
  auto store = open_class_store(database().url());
  EXPECT_EQ(store->schema_version(), 0);
  store->migrate(1);
  EXPECT_EQ(store->schema_version(), 1);
  // A game of the first schema, before teams.
  ASSERT_TRUE(database().execute(
      "INSERT INTO games (code, kind, server, seconds, created_ms) VALUES ('123456',"
      " 'true-or-false', 'old', 10, 5)"));
  store->migrate();
  EXPECT_EQ(store->schema_version(), current_schema_version);
  const auto games = store->games();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].code, "123456");
  EXPECT_FALSE(games[0].teams);
  store->migrate();  // nothing left to do
  EXPECT_EQ(store->schema_version(), current_schema_version);

  // The version changes behind the open store, which has just reported the current one. To refuse,
  // migrate has to read the version from the database again.
  ASSERT_TRUE(database().execute("UPDATE schema_version SET version = 99"));
  try {
    store->migrate();
    FAIL() << "a newer database was taken";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("newer than this server"), std::string::npos)
        << error.what();
  }
}

TEST_P(ClassStoreTest, TheSchemaHoldsOneOpenGameACodeOneNameAGameAndOneAnswerAQuestion) {
  auto store = open_class_store(database().url());
  store->migrate();
  const auto game = store->create_game(a_game("654321"), two_questions());
  // The empty question list does not matter here; the code is refused because the first game with
  // it is still open.
  EXPECT_THROW(store->create_game(a_game("654321"), {}), CodeTaken);
  const auto ann = store->add_player(game, {0, "Ann", "", 10});
  EXPECT_THROW(store->add_player(game, {0, "Ann", "", 11}), StoreError);
  store->record_answer(game, {1, ann, 0, true, 2000, 1500, 960});
  // The choice and the time differ from the first answer, yet the same player and question are
  // enough for a refusal.
  EXPECT_THROW(store->record_answer(game, {1, ann, 1, false, 2100, 1600, 0}), StoreError);
  EXPECT_THROW(store->record_answer(game, {7, ann, 1, false, 2100, 1600, 0}), StoreError)
      << "an answer to a question the game does not have";
  EXPECT_EQ(store->end_open_games("another-server", 3000), 0);
  // The count is 1 because the second game with this code was refused above and left no open row
  // behind.
  EXPECT_EQ(store->end_open_games("room-4", 3000), 1);
  EXPECT_EQ(store->game(game)->ended_ms, 3000);
  EXPECT_NO_THROW(store->create_game(a_game("654321"), {})) << "the code is free once ended";
}

TEST_P(ClassStoreTest, ReportsPerQuestionPerStudentAndAcrossGamesReadBackFromTheDatabase) {
  auto store = open_class_store(database().url());
  store->migrate();
  const auto game = store->create_game(a_game("111111"), two_questions());
  const auto ann = store->add_player(game, {0, "Ann", "", 10});
  const auto bea = store->add_player(game, {0, "Bea, \"B\"", "", 11});
  const auto cal = store->add_player(game, {0, "Cal", "", 12});
  // Each row starts with question, player and chosen index. Question 1 gets one right answer and
  // two of index 2, "Grell"; question 2 gets only Ann's index 3, "=cmd", which is wrong.
  store->record_answers(game, {{1, ann, 0, true, 2000, 1000, 975},
                               {1, bea, 2, false, 2100, 4000, 0},
                               {1, cal, 2, false, 2200, 5000, 0},
                               {2, ann, 3, false, 3000, 2000, 0}});
  const GameReport report = game_report(*store, game);
  ASSERT_EQ(report.questions.size(), 2u);
  EXPECT_EQ(report.questions[0].answered, 3);
  EXPECT_EQ(report.questions[0].right, 1);
  EXPECT_EQ(report.questions[0].most_chosen_wrong, "Grell");
  EXPECT_EQ(report.questions[0].most_chosen_wrong_count, 2);
  ASSERT_EQ(report.students.size(), 3u);
  EXPECT_EQ(report.students[0].name, "Ann");
  EXPECT_EQ(report.students[0].answered, 2);
  // The sum of Ann's two answer times, 1000 + 2000 ms.
  EXPECT_EQ(report.students[0].time_ms, 3000);

  // Question 1 was missed twice and question 2 once, so question 1 has to come first.
  const auto missed = most_missed(*store, 10);
  ASSERT_EQ(missed.size(), 2u);
  EXPECT_EQ(missed[0].prompt, "A quotation, with a comma");
  EXPECT_EQ(missed[0].missed, 2);
  EXPECT_EQ(missed[0].chapter, 2);
  EXPECT_EQ(missed[0].page, 31);

  // The whole text is compared, so line ends and quoting count too. Only the field with a comma is
  // quoted, and "=cmd" gets a leading apostrophe so that a spreadsheet does not take it for a
  // formula.
  EXPECT_EQ(questions_csv(report),
            "question,prompt,right answer,answered,right,most chosen wrong answer,chosen by\r\n"
            "1,\"A quotation, with a comma\",Dorran,3,1,Grell,2\r\n"
            "2,Another,Dorran,1,0,'=cmd,1\r\n");
  // The quotes in Bea's name are doubled inside a quoted field, and her empty team leaves an empty
  // field. Then come 1 answered, 0 right, her 4000 ms as 4, and 0 points.
  EXPECT_NE(students_csv(report).find("\"Bea, \"\"B\"\"\",,1,0,4,0\r\n"), std::string::npos)
      << students_csv(report);
  // The row ends with chapter 2, page 31, 3 answers and 2 misses.
  EXPECT_NE(missed_csv(missed).find("who-said-it,\"A quotation, with a comma\",Dorran,2,31,3,2"),
            std::string::npos)
      << missed_csv(missed);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ClassStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace tw::classroom
