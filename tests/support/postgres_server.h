#pragma once
// A PostgreSQL server of the test run's own: initdb and pg_ctl of Debian's postgresql in a fresh
// temporary folder, listening only on a Unix socket there, with trust for local connections.
// Started once for the whole run and stopped at its end; each test takes a database of its own.
// Where the package is missing, `available()` is false and says why, for the skip message.

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process_helpers.h"

namespace tw::testing {

class PostgresServer {
 public:
  static PostgresServer& shared() {
    static PostgresServer server;
    return server;
  }

  bool available() const { return started_; }
  const std::string& why_not() const { return why_not_; }

  // A new, empty database, as a postgresql:// URL.
  std::string new_database() {
    const std::string name = "class_test_" + std::to_string(++databases_);
    execute("postgres", "CREATE DATABASE " + name);
    return url(name);
  }

  std::string url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + dir_.string() + "&user=postgres";
  }

  // Runs `sql` on `database` (a name); false on an error.
  bool execute(const std::string& database, const std::string& sql) const {
    PGconn* connection = PQconnectdb(url(database).c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
      PGresult* result = PQexec(connection, sql.c_str());
      ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
      PQclear(result);
    }
    PQfinish(connection);
    return ok;
  }

  ~PostgresServer() {
    if (started_)
      shell_output(as_postgres(bin_ + "/pg_ctl -D " + dir_.string() + "/data -m immediate stop") +
                   " >/dev/null 2>&1");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

 private:
  PostgresServer() {
    bin_ = shell_output(
        "ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 | tr -d '\\n'");
    if (bin_.empty() || !std::filesystem::exists(bin_ + "/initdb")) {
      why_not_ = "PostgreSQL (Debian postgresql) is not installed";
      return;
    }
    dir_ =
        std::filesystem::temp_directory_path() / ("tarnwick-postgres-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The server will not run as root: the folder goes to the postgres user.
    if (getuid() == 0) shell_output("chown postgres " + dir_.string());
    const std::string data = dir_.string() + "/data";
    const std::string init =
        shell_output(as_postgres(bin_ + "/initdb -A trust -U postgres -D " + data) + " 2>&1");
    const std::string start =
        shell_output(as_postgres(bin_ + "/pg_ctl -w -D " + data + " -l " + dir_.string() +
                                 "/log -o \"-c listen_addresses='' -k " + dir_.string() +
                                 " -c fsync=" + (durable() ? "on" : "off") + "\" start") +
                     " 2>&1");
    started_ = execute("postgres", "SELECT 1");
    if (!started_) why_not_ = "the test PostgreSQL server did not start: " + init + start;
  }

  // The tests need no durable commits; the load benchmark measures them with
  // TARNWICK_POSTGRES_FSYNC=on.
  static bool durable() {
    const char* fsync = std::getenv("TARNWICK_POSTGRES_FSYNC");
    return fsync != nullptr && std::string(fsync) == "on";
  }

  static std::string as_postgres(const std::string& command) {
    return getuid() == 0 ? "runuser -u postgres -- " + command : command;
  }

  std::string bin_;
  std::filesystem::path dir_;
  bool started_ = false;
  std::string why_not_;
  int databases_ = 0;
};

}  // namespace tw::testing
