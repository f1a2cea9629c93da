#pragma once
// The record of the class: every game, its questions, its players and every answer, kept in a
// database (SQLite by default, PostgreSQL for a school's shared server) behind this one interface.
// Each call is one transaction: when it returns, what it wrote is in the database, so that an
// answer is acknowledged only once it is kept.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::classroom {

// The schema's version this server writes; the database keeps its own in schema_version.
inline constexpr int current_schema_version = 2;

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A database a newer server has migrated past this one's schema is refused, never written to.
inline void refuse_newer_schema(int version) {
  if (version > current_schema_version)
    throw StoreError("the class database has schema version " + std::to_string(version) +
                     ", newer than this server's " + std::to_string(current_schema_version) +
                     ": run a newer tarnwick-class");
}

// A game's code is already taken by an open game (create_game draws another).
struct CodeTaken : StoreError {
  using StoreError::StoreError;
};

struct GameRow {
  std::int64_t id = 0;
  std::string code;    // six digits
  std::string kind;    // kind_name of the questions
  std::string server;  // which class server runs it (several may share a database)
  int seconds = 0;     // for each question
  bool teams = false;
  std::int64_t created_ms = 0;  // the server's clock, milliseconds since 1970
  std::optional<std::int64_t> ended_ms;
};

struct QuestionRow {
  int number = 0;  // 1, 2, ...
  std::string kind;
  std::string prompt;
  std::vector<std::string> choices;
  int right_choice = 0;
  double chapter = 0;
  double page = 0;
  std::string source;
};

struct PlayerRow {
  std::int64_t id = 0;
  std::string name;
  std::string team;  // empty without teams
  std::int64_t joined_ms = 0;
};

struct AnswerRow {
  int question = 0;
  std::int64_t player = 0;
  int choice = 0;
  bool right = false;
  std::int64_t answered_ms = 0;  // the server's clock when it took the answer
  int elapsed_ms = 0;            // from the question's start
  int points = 0;
};

class ClassStore {
 public:
  virtual ~ClassStore() = default;

  // The version the database holds (0 for an empty one).
  virtual int schema_version() = 0;
  // Brings the schema up to `target` (default: the current one) step by step, each step in its own
  // transaction with the version it reaches. A database newer than this server is refused.
  virtual void migrate(int target = current_schema_version) = 0;

  // Throws CodeTaken when an open game has the code.
  virtual std::int64_t create_game(const GameRow& game,
                                   const std::vector<QuestionRow>& questions) = 0;
  virtual std::int64_t add_player(std::int64_t game, const PlayerRow& player) = 0;
  virtual void record_answer(std::int64_t game, const AnswerRow& answer) = 0;
  // Several answers in one transaction (the answers that arrived together).
  virtual void record_answers(std::int64_t game, const std::vector<AnswerRow>& answers) = 0;
  virtual void end_game(std::int64_t game, std::int64_t ended_ms) = 0;
  // Marks ended the games of `server` left open (a server that was stopped); how many.
  virtual int end_open_games(const std::string& server, std::int64_t ended_ms) = 0;

  virtual std::vector<GameRow> games() = 0;  // newest first
  virtual std::optional<GameRow> game(std::int64_t id) = 0;
  virtual std::vector<QuestionRow> questions(std::int64_t game) = 0;
  virtual std::vector<PlayerRow> players(std::int64_t game) = 0;
  virtual std::vector<AnswerRow> answers(std::int64_t game) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is the path of an SQLite
// file (created when missing, in write-ahead-log mode). Throws StoreError with the reason.
std::unique_ptr<ClassStore> open_class_store(const std::string& database);

std::unique_ptr<ClassStore> open_sqlite_store(const std::string& file);
std::unique_ptr<ClassStore> open_postgres_store(const std::string& url);

}  // namespace tw::classroom
