// The class record on a PostgreSQL server, for a school or district whose class servers share one
// database: the same schema and the same calls as the SQLite file, through libpq.
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classroom/class_store.h"
#include "classroom/schema.h"

namespace tw::classroom {

namespace {

// The key of the advisory lock that lets one server at a time migrate a shared database.
constexpr const char* migration_lock = "SELECT pg_advisory_xact_lock(7240040)";

// Owns one PGresult and clears it when destroyed. All values arrive as text, and the numeric
// readers parse that text. A NULL reads as an empty string, on which stoll and stod throw, so a
// column that may be NULL needs is_null first.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result, PQclear) {}
  int rows() const { return PQntuples(result_.get()); }
  std::string text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
  std::int64_t integer(int row, int column) const { return std::stoll(text(row, column)); }
  double real(int row, int column) const { return std::stod(text(row, column)); }
  bool is_null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// All calls share one connection, so a BEGIN covers every statement until its COMMIT or ROLLBACK.
// libpq does not allow two threads to use a connection at the same time, so callers must take
// turns.
class PostgresStore : public ClassStore {
 public:
  explicit PostgresStore(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    // PQconnectdb reports failure through the status. The message is copied before PQfinish frees
    // it, and the connection is closed here because the destructor does not run when a constructor
    // throws.
    if (PQstatus(connection_) != CONNECTION_OK) {
      const std::string message = PQerrorMessage(connection_);
      PQfinish(connection_);
      throw StoreError("cannot connect to the class database: " + message);
    }
    // Keeps notices quiet, such as the one CREATE TABLE IF NOT EXISTS raises for a table already
    // there.
    execute("SET client_min_messages = warning");
  }
  ~PostgresStore() override { PQfinish(connection_); }

  int schema_version() override {
    // to_regclass yields NULL for a missing table where a plain SELECT would fail, and a failed
    // statement would abort the transaction that migrate has open. PostgreSQL writes true as "t".
    Result exists = (query("SELECT to_regclass('schema_version') IS NOT NULL", {}));
    if (exists.text(0, 0) != "t") return 0;
    // An empty table has no maximum; coalesce makes it version 0.
    Result version = (query("SELECT coalesce(max(version), 0) FROM schema_version", {}));
    return static_cast<int>(version.integer(0, 0));
  }

  // Runs the steps one at a time from the stored version to target. From 2 to 4 it runs step 3,
  // commits, runs step 4 and commits; the last COMMIT then closes a transaction that holds no
  // step. When the schema is already at target only the table check is done.
  void migrate(int target) override {
    execute("BEGIN");
    try {
      // Taken before the version is read, so a server that starts while another is inside a step
      // waits, then reads the version that step left.
      execute(migration_lock);
      execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
      int version = schema_version();
      refuse_newer_schema(version);
      while (version < target) {
        for (const std::string& sql : schema_step(version + 1, SqlDialect::postgresql))
          execute(sql);
        ++version;
        // Delete and insert together keep a single row, and being in the same transaction as the
        // step, the version and the tables change together.
        execute("DELETE FROM schema_version");
        query("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(version)});
        // Each step is kept once done: a later step that fails leaves the version it reached.
        execute("COMMIT");
        execute("BEGIN");
        // A transaction-level lock ends with its COMMIT, so each new transaction has to take it
        // again.
        execute(migration_lock);
      }
      execute("COMMIT");
    } catch (...) {
      // Sent directly and not through execute(), which could throw and replace the error being
      // passed on. PQclear accepts a null result.
      PQclear(PQexec(connection_, "ROLLBACK"));
      throw;
    }
  }

  // The game and its questions go in as one transaction, so a game is never stored with part of
  // its questions. The id that the first INSERT returns links the rest. If the code is taken,
  // CodeTaken reaches the caller after the rollback.
  std::int64_t create_game(const GameRow& game,
                           const std::vector<QuestionRow>& questions) override {
    execute("BEGIN");
    try {
      Result inserted =
          (query("INSERT INTO games (code, kind, server, seconds, teams, created_ms)"
                 " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                 {game.code, game.kind, game.server, std::to_string(game.seconds),
                  game.teams ? "1" : "0", std::to_string(game.created_ms)}));
      const std::int64_t id = inserted.integer(0, 0);
      for (const QuestionRow& row : questions)
        query(
            "INSERT INTO questions (game_id, number, kind, prompt, choices, right_choice,"
            " chapter, page, source) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            {std::to_string(id), std::to_string(row.number), row.kind, row.prompt,
             choices_text(row.choices), std::to_string(row.right_choice),
             std::to_string(row.chapter), std::to_string(row.page), row.source});
      execute("COMMIT");
      return id;
    } catch (...) {
      PQclear(PQexec(connection_, "ROLLBACK"));
      throw;
    }
  }

  std::int64_t add_player(std::int64_t game, const PlayerRow& player) override {
    Result inserted =
        (query("INSERT INTO players (game_id, name, team, joined_ms)"
               " VALUES ($1, $2, $3, $4) RETURNING id",
               {std::to_string(game), player.name, player.team, std::to_string(player.joined_ms)}));
    return inserted.integer(0, 0);
  }

  void record_answer(std::int64_t game, const AnswerRow& answer) override {
    record_answers(game, {answer});
  }

  // A single INSERT is atomic by itself, so one answer skips BEGIN and COMMIT and saves two round
  // trips. Several answers are kept all together or not at all. The size test must be the same in
  // all three places, or a transaction would be left open or closed without having begun.
  void record_answers(std::int64_t game, const std::vector<AnswerRow>& answers) override {
    if (answers.size() != 1) execute("BEGIN");
    try {
      for (const AnswerRow& answer : answers)
        query(
            "INSERT INTO answers (game_id, question, player_id, choice, is_right, answered_ms,"
            " elapsed_ms, points) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
            {std::to_string(game), std::to_string(answer.question), std::to_string(answer.player),
             std::to_string(answer.choice), answer.right ? "1" : "0",
             std::to_string(answer.answered_ms), std::to_string(answer.elapsed_ms),
             std::to_string(answer.points)});
      if (answers.size() != 1) execute("COMMIT");
    } catch (...) {
      if (answers.size() != 1) PQclear(PQexec(connection_, "ROLLBACK"));
      throw;
    }
  }

  // The NULL test keeps the first end time: ending a game again, or naming an unknown id, changes
  // nothing and raises no error.
  void end_game(std::int64_t game, std::int64_t ended_ms) override {
    query("UPDATE games SET ended_ms = $1 WHERE id = $2 AND ended_ms IS NULL",
          {std::to_string(ended_ms), std::to_string(game)});
  }

  int end_open_games(const std::string& server, std::int64_t ended_ms) override {
    // The count comes back as an ordinary row, since Result does not expose the number of rows a
    // command changed. With nothing to end, the row holds 0.
    Result updated = (query(
        "WITH ended AS (UPDATE games SET ended_ms = $1 WHERE server = $2 AND ended_ms IS NULL"
        " RETURNING id) SELECT count(*) FROM ended",
        {std::to_string(ended_ms), server}));
    return static_cast<int>(updated.integer(0, 0));
  }

  std::vector<GameRow> games() override {
    return read_games(
        query("SELECT id, code, kind, server, seconds, teams, created_ms, ended_ms"
              " FROM games ORDER BY id DESC",
              {}));
  }

  std::optional<GameRow> game(std::int64_t id) override {
    auto found =
        read_games(query("SELECT id, code, kind, server, seconds, teams, created_ms,"
                         " ended_ms FROM games WHERE id = $1",
                         {std::to_string(id)}));
    if (found.empty()) return std::nullopt;
    return found.front();
  }

  std::vector<QuestionRow> questions(std::int64_t game) override {
    Result result =
        (query("SELECT number, kind, prompt, choices, right_choice, chapter, page, source"
               " FROM questions WHERE game_id = $1 ORDER BY number",
               {std::to_string(game)}));
    std::vector<QuestionRow> rows;
    // Columns are read by position, so the SELECT list and these indexes must change together.
    // choices_from_text undoes the choices_text used in create_game.
    for (int r = 0; r < result.rows(); ++r)
      rows.push_back({static_cast<int>(result.integer(r, 0)), result.text(r, 1), result.text(r, 2),
                      choices_from_text(result.text(r, 3)), static_cast<int>(result.integer(r, 4)),
                      result.real(r, 5), result.real(r, 6), result.text(r, 7)});
    return rows;
  }

  std::vector<PlayerRow> players(std::int64_t game) override {
    Result result =
        (query("SELECT id, name, team, joined_ms FROM players WHERE game_id = $1"
               " ORDER BY id",
               {std::to_string(game)}));
    std::vector<PlayerRow> rows;
    for (int r = 0; r < result.rows(); ++r)
      rows.push_back(
          {result.integer(r, 0), result.text(r, 1), result.text(r, 2), result.integer(r, 3)});
    return rows;
  }

  std::vector<AnswerRow> answers(std::int64_t game) override {
    // Answers come by question and then by arrival; player_id settles equal times, so that the
    // order is the same on each read.
    Result result =
        (query("SELECT question, player_id, choice, is_right, answered_ms, elapsed_ms,"
               " points FROM answers WHERE game_id = $1"
               " ORDER BY question, answered_ms, player_id",
               {std::to_string(game)}));
    std::vector<AnswerRow> rows;
    for (int r = 0; r < result.rows(); ++r)
      rows.push_back({static_cast<int>(result.integer(r, 0)), result.integer(r, 1),
                      static_cast<int>(result.integer(r, 2)), result.integer(r, 3) != 0,
                      result.integer(r, 4), static_cast<int>(result.integer(r, 5)),
                      static_cast<int>(result.integer(r, 6))});
    return rows;
  }

 private:
  // PQexecParams accepts one SQL statement per call, which is why migrate sends the statements of
  // a step one by one.
  void execute(const std::string& sql) { query(sql, {}); }

  // Runs `sql` with text parameters; throws StoreError (CodeTaken for the open games' code).
  Result query(const std::string& sql, const std::vector<std::string>& parameters) {
    // These pointers borrow from parameters, which stays alive until the call returns.
    std::vector<const char*> values;
    for (const std::string& p : parameters) values.push_back(p.c_str());
    // No types are given, so the server infers them from the statement and "12" can fill an
    // integer column. The final 0 asks for results as text, the form Result parses.
    PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                    nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // A null result, as when libpq runs out of memory, counts as a fatal error in PQresultStatus
    // and lands here too; its message then comes from the connection.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // The fields live in the result: copied before it is freed.
      auto field = [&](int code) {
        const char* value = PQresultErrorField(result, code);
        return std::string(value == nullptr ? "" : value);
      };
      const std::string state = field(PG_DIAG_SQLSTATE);
      const std::string constraint = field(PG_DIAG_CONSTRAINT_NAME);
      const std::string message =
          result == nullptr ? PQerrorMessage(connection_) : PQresultErrorMessage(result);
      PQclear(result);
      // 23505 is PostgreSQL's code for a unique violation. The constraint name is checked as well,
      // so that a duplicate in some other table is not reported as a taken game code.
      if (state == "23505" && constraint == "open_game_codes") throw CodeTaken(message);
      throw StoreError("PostgreSQL: " + message);
    }
    return Result(result);
  }

  // Both callers select the same eight columns in this order. The end time starts as nullopt and
  // is set only when column 7 is not NULL, so a game without it is still open.
  std::vector<GameRow> read_games(const Result& result) {
    std::vector<GameRow> rows;
    for (int r = 0; r < result.rows(); ++r) {
      GameRow row{result.integer(r, 0),
                  result.text(r, 1),
                  result.text(r, 2),
                  result.text(r, 3),
                  static_cast<int>(result.integer(r, 4)),
                  result.integer(r, 5) != 0,
                  result.integer(r, 6),
                  std::nullopt};
      if (!result.is_null(r, 7)) row.ended_ms = result.integer(r, 7);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  PGconn* connection_;
};

}  // namespace

// Connects at once, so an unreachable server shows up here as StoreError and not at the first
// query.
std::unique_ptr<ClassStore> open_postgres_store(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

}  // namespace tw::classroom
