// The class record in an SQLite file: write-ahead log (a reader never waits for the writer, and a
// commit survives the server being killed), foreign keys on, one transaction a call.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>

#include "classroom/class_store.h"
#include "classroom/schema.h"

namespace tw::classroom {

namespace {

// Owns one prepared statement from construction to finalize, so it cannot be copied. The
// connection is only borrowed and must outlive it. Parameters are bound by numbers from 1, while
// result columns are read by numbers from 0.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
      throw StoreError("SQLite cannot prepare \"" + sql + "\": " + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  Statement& bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  Statement& bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string, such as the result
    // of choices_text, may be bound and then go away.
    sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind_null(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
  }
  // Whether a row came; throws on an error (CodeTaken for the open games' code index).
  bool step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    const std::string message = sqlite3_errmsg(db_);
    // SQLite names the columns of a broken unique rule in its message, which is how a taken game
    // code is told from a repeated player name. The latter ends as a plain StoreError.
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE &&
        message.find("games.code") != std::string::npos)
      throw CodeTaken(message);
    throw StoreError("SQLite: " + message);
  }
  void run() {
    // An INSERT or UPDATE is finished by the first step; any rows that do come are passed over.
    while (step()) {
    }
  }
  // Ready for the next values (a statement run once per row).
  void reset() {
    // Resetting alone keeps the old values, so they are cleared too, and a parameter left unbound
    // is then null instead of the last row's value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  std::int64_t integer(int column) { return sqlite3_column_int64(statement_, column); }
  double real(int column) { return sqlite3_column_double(statement_, column); }
  bool is_null(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string text(int column) {
    // The text is fetched before its length is asked for, so that the byte count is that of the
    // UTF-8 form. NULL becomes an empty string.
    const auto* bytes = sqlite3_column_text(statement_, column);
    return bytes == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(bytes),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

class SqliteStore : public ClassStore {
 public:
  explicit SqliteStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      // A failed open usually still hands back a connection, which holds the message and has to be
      // closed. A null one means there was no memory for it.
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("cannot open the class database " + file + ": " + message);
    }
    // A call that meets another connection's lock waits up to 5000 ms before it fails.
    sqlite3_busy_timeout(db_, 5000);
    try {
      execute("PRAGMA journal_mode=WAL");
      // With the write-ahead log, NORMAL keeps every commit through a killed process; only a
      // power cut may lose the last ones.
      execute("PRAGMA synchronous=NORMAL");
      // SQLite keeps this setting for each connection, not in the file, so it is needed at every
      // open.
      execute("PRAGMA foreign_keys=ON");
    } catch (...) {
      // The destructor does not run when a constructor throws, so the connection is closed here.
      sqlite3_close(db_);
      throw;
    }
  }
  ~SqliteStore() override { sqlite3_close(db_); }

  int schema_version() override {
    Statement exists(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'schema_version'");
    exists.step();
    if (exists.integer(0) == 0) return 0;
    // On an empty table max gives one row holding NULL, which reads as 0, the same as having no
    // table at all.
    Statement version(db_, "SELECT max(version) FROM schema_version");
    return version.step() ? static_cast<int>(version.integer(0)) : 0;
  }

  void migrate(int target) override {
    // The version is read and checked under the write lock, before any step changes a table.
    Transaction transaction(*this);
    execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = schema_version();
    refuse_newer_schema(version);
    transaction.commit();
    while (version < target) {
      // Each step has its own transaction, so its tables and its version number change together.
      // From version 0 to target 2, a failure in step 2 leaves a sound version 1, and the next
      // call goes on from there.
      Transaction step(*this);
      for (const std::string& sql : schema_step(version + 1, SqlDialect::sqlite)) execute(sql);
      ++version;
      // Deleting first keeps a single row in the table.
      execute("DELETE FROM schema_version");
      Statement(db_, "INSERT INTO schema_version (version) VALUES (?)")
          .bind(1, std::int64_t{version})
          .run();
      step.commit();
    }
  }

  std::int64_t create_game(const GameRow& game,
                           const std::vector<QuestionRow>& questions) override {
    // The game and its questions are stored together: if a code is taken or a question fails, the
    // exception leaves through the transaction's destructor and nothing stays.
    Transaction transaction(*this);
    Statement insert(db_,
                     "INSERT INTO games (code, kind, server, seconds, teams, created_ms)"
                     " VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, game.code).bind(2, game.kind).bind(3, game.server);
    insert.bind(4, std::int64_t{game.seconds})
        .bind(5, std::int64_t{game.teams})
        .bind(6, game.created_ms);
    insert.run();
    // Must be read before the questions go in, since those inserts change the last row id as well.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    Statement question(
        db_,
        "INSERT INTO questions (game_id, number, kind, prompt, choices, right_choice,"
        " chapter, page, source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QuestionRow& row : questions) {
      // A statement that has been stepped takes new values only after a reset; before the first
      // row it does no harm.
      question.reset();
      question.bind(1, id).bind(2, std::int64_t{row.number}).bind(3, row.kind).bind(4, row.prompt);
      question.bind(5, choices_text(row.choices)).bind(6, std::int64_t{row.right_choice});
      question.bind(7, row.chapter).bind(8, row.page).bind(9, row.source);
      question.run();
    }
    transaction.commit();
    return id;
  }

  // A single INSERT is a transaction of its own in SQLite, so none is opened here. A name already
  // used in the same game breaks the table's unique rule and throws.
  std::int64_t add_player(std::int64_t game, const PlayerRow& player) override {
    Statement insert(db_,
                     "INSERT INTO players (game_id, name, team, joined_ms) VALUES (?, ?, ?, ?)");
    insert.bind(1, game).bind(2, player.name).bind(3, player.team).bind(4, player.joined_ms).run();
    return sqlite3_last_insert_rowid(db_);
  }

  void record_answer(std::int64_t game, const AnswerRow& answer) override {
    record_answers(game, {answer});
  }

  void record_answers(std::int64_t game, const std::vector<AnswerRow>& answers) override {
    // The answers are kept all or none: a second answer by one player to the same question breaks
    // the primary key and undoes the whole list.
    Transaction transaction(*this);
    Statement insert(db_,
                     "INSERT INTO answers (game_id, question, player_id, choice, is_right,"
                     " answered_ms, elapsed_ms, points) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const AnswerRow& answer : answers) {
      insert.reset();
      insert.bind(1, game).bind(2, std::int64_t{answer.question}).bind(3, answer.player);
      insert.bind(4, std::int64_t{answer.choice}).bind(5, std::int64_t{answer.right});
      insert.bind(6, answer.answered_ms).bind(7, std::int64_t{answer.elapsed_ms});
      insert.bind(8, std::int64_t{answer.points});
      insert.run();
    }
    transaction.commit();
  }

  void end_game(std::int64_t game, std::int64_t ended_ms) override {
    // The test for no end time keeps the first one when a game is ended twice, and an unknown id
    // changes nothing.
    Statement(db_, "UPDATE games SET ended_ms = ? WHERE id = ? AND ended_ms IS NULL")
        .bind(1, ended_ms)
        .bind(2, game)
        .run();
  }

  int end_open_games(const std::string& server, std::int64_t ended_ms) override {
    Statement(db_, "UPDATE games SET ended_ms = ? WHERE server = ? AND ended_ms IS NULL")
        .bind(1, ended_ms)
        .bind(2, server)
        .run();
    // Counts the rows of the latest change on this connection, so it must come straight after the
    // UPDATE.
    return sqlite3_changes(db_);
  }

  std::vector<GameRow> games() override {
    return read_games(
        "SELECT id, code, kind, server, seconds, teams, created_ms, ended_ms"
        " FROM games ORDER BY id DESC",
        0);
  }

  std::optional<GameRow> game(std::int64_t id) override {
    // The column list must stay the same as in games(), because read_games reads both results by
    // position.
    auto found = read_games(
        "SELECT id, code, kind, server, seconds, teams, created_ms, ended_ms"
        " FROM games WHERE id = ?",
        id);
    if (found.empty()) return std::nullopt;
    return found.front();
  }

  std::vector<QuestionRow> questions(std::int64_t game) override {
    Statement select(db_,
                     "SELECT number, kind, prompt, choices, right_choice, chapter, page, source"
                     " FROM questions WHERE game_id = ? ORDER BY number");
    select.bind(1, game);
    std::vector<QuestionRow> rows;
    while (select.step())
      rows.push_back({static_cast<int>(select.integer(0)), select.text(1), select.text(2),
                      choices_from_text(select.text(3)), static_cast<int>(select.integer(4)),
                      select.real(5), select.real(6), select.text(7)});
    return rows;
  }

  std::vector<PlayerRow> players(std::int64_t game) override {
    Statement select(db_,
                     "SELECT id, name, team, joined_ms FROM players WHERE game_id = ? ORDER BY id");
    select.bind(1, game);
    std::vector<PlayerRow> rows;
    while (select.step())
      rows.push_back({select.integer(0), select.text(1), select.text(2), select.integer(3)});
    return rows;
  }

  std::vector<AnswerRow> answers(std::int64_t game) override {
    // Ties in time are settled by player id, so the order is the same on every read.
    Statement select(db_,
                     "SELECT question, player_id, choice, is_right, answered_ms, elapsed_ms, points"
                     " FROM answers WHERE game_id = ? ORDER BY question, answered_ms, player_id");
    select.bind(1, game);
    std::vector<AnswerRow> rows;
    while (select.step())
      rows.push_back({static_cast<int>(select.integer(0)), select.integer(1),
                      static_cast<int>(select.integer(2)), select.integer(3) != 0,
                      select.integer(4), static_cast<int>(select.integer(5)),
                      static_cast<int>(select.integer(6))});
    return rows;
  }

 private:
  // BEGIN IMMEDIATE: the write lock from the start, so that two servers on one file never
  // deadlock upgrading a read.
  class Transaction {
   public:
    // If BEGIN fails, the constructor throws and no ROLLBACK follows. SQLite has no nested BEGIN,
    // so a method holding a Transaction must not call another that opens one.
    explicit Transaction(SqliteStore& store) : store_(store) { store_.execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
      // Uses sqlite3_exec directly and ignores its result, because execute could throw and a
      // destructor must not.
      if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
      store_.execute("COMMIT");
      // Set only after COMMIT has worked, so a failed commit is still rolled back.
      done_ = true;
    }

   private:
    SqliteStore& store_;
    bool done_ = false;
  };

  void execute(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The message is copied before it is freed, since sqlite3_exec allocates it and leaves the
      // freeing to the caller.
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError("SQLite: " + message + " (in \"" + sql + "\")");
    }
  }

  std::vector<GameRow> read_games(const std::string& sql, std::int64_t id) {
    Statement select(db_, sql);
    // Id 0 stands for a query without a parameter. Given to the query by id, it leaves the
    // parameter null, and `id = NULL` matches no row.
    if (id != 0) select.bind(1, id);
    std::vector<GameRow> rows;
    while (select.step()) {
      GameRow row{select.integer(0),
                  select.text(1),
                  select.text(2),
                  select.text(3),
                  static_cast<int>(select.integer(4)),
                  select.integer(5) != 0,
                  select.integer(6),
                  std::nullopt};
      // A null end time leaves ended_ms empty, which marks a game still open.
      if (!select.is_null(7)) row.ended_ms = select.integer(7);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<ClassStore> open_sqlite_store(const std::string& file) {
  return std::make_unique<SqliteStore>(file);
}

std::unique_ptr<ClassStore> open_class_store(const std::string& database) {
  // rfind from position 0 tests only the start of the text. Both prefixes are needed, as neither
  // begins with the other; anything else, such as "class.db", is taken as a file name.
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return open_postgres_store(database);
  return open_sqlite_store(database);
}

}  // namespace tw::classroom
