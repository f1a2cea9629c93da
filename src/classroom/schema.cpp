/*
 * Holds the SQL that builds the class database one version at a time, and the text form in which a
 * question's choices are stored. A store asks schema_step for each version it lacks, in rising
 * order, and runs the statements in the order given. The two dialects differ only in how a row
 * gets its id.
 */
#include "classroom/schema.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tw::classroom {

std::vector<std::string> schema_step(int version, SqlDialect dialect) {
  // SQLite gives a row its id only through "INTEGER PRIMARY KEY"; PostgreSQL through identity.
  const std::string id = dialect == SqlDialect::sqlite
                             ? "id INTEGER PRIMARY KEY"
                             : "id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
  switch (version) {
    case 1:
      // Tables come after those they refer to, as PostgreSQL needs a referenced table to exist
      // already.
      return {
          "CREATE TABLE games (" + id +
              ", code TEXT NOT NULL, kind TEXT NOT NULL, server TEXT NOT NULL,"
              " seconds INTEGER NOT NULL, created_ms BIGINT NOT NULL, ended_ms BIGINT)",
          "CREATE TABLE questions (game_id BIGINT NOT NULL REFERENCES games(id),"
          " number INTEGER NOT NULL, kind TEXT NOT NULL, prompt TEXT NOT NULL,"
          " choices TEXT NOT NULL, right_choice INTEGER NOT NULL, chapter DOUBLE PRECISION NOT "
          "NULL,"
          " page DOUBLE PRECISION NOT NULL, source TEXT NOT NULL, PRIMARY KEY (game_id, number))",
          "CREATE TABLE players (" + id +
              ", game_id BIGINT NOT NULL REFERENCES games(id), name TEXT NOT NULL,"
              " joined_ms BIGINT NOT NULL, UNIQUE (game_id, name))",
          "CREATE TABLE answers (game_id BIGINT NOT NULL, question INTEGER NOT NULL,"
          " player_id BIGINT NOT NULL REFERENCES players(id), choice INTEGER NOT NULL,"
          " is_right INTEGER NOT NULL, answered_ms BIGINT NOT NULL, elapsed_ms INTEGER NOT NULL,"
          " points INTEGER NOT NULL, PRIMARY KEY (game_id, question, player_id),"
          " FOREIGN KEY (game_id, question) REFERENCES questions(game_id, number))",
      };
    // The defaults give rows already stored a value for the new NOT NULL columns. The index covers
    // only games with no end time, so a code is free again once its game ends.
    case 2:
      // Teams, and the six-digit code unique among the open games of every server sharing the
      // database.
      return {
          "ALTER TABLE games ADD COLUMN teams INTEGER NOT NULL DEFAULT 0",
          "ALTER TABLE players ADD COLUMN team TEXT NOT NULL DEFAULT ''",
          "CREATE UNIQUE INDEX open_game_codes ON games (code) WHERE ended_ms IS NULL",
          "CREATE INDEX answers_of_player ON answers (player_id)",
      };
    default: throw std::logic_error("no schema step " + std::to_string(version));
  }
}

std::string choices_text(const std::vector<std::string>& choices) {
  // dump throws on text that is not valid UTF-8, so the choices must be converted before they get
  // here.
  return nlohmann::json(choices).dump();
}

std::vector<std::string> choices_from_text(const std::string& text) {
  // With exceptions turned off, malformed text parses to a discarded value, which is no array and
  // so gives an empty list.
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  std::vector<std::string> choices;
  if (!parsed.is_array()) return choices;
  // Entries that are not strings are skipped: ["Oak", 3, "Elm"] gives two choices.
  for (const auto& choice : parsed)
    if (choice.is_string()) choices.push_back(choice.get<std::string>());
  return choices;
}

}  // namespace tw::classroom
