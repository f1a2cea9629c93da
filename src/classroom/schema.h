#pragma once
// The class database's schema, one for both databases: the steps that build it, each bringing it
// to the next version. A database is never changed by hand; the server runs the steps it lacks.

#include <string>
#include <vector>

namespace tw::classroom {

enum class SqlDialect { sqlite, postgresql };

// The statements of step `version` (1 = the first tables), for `dialect`.
std::vector<std::string> schema_step(int version, SqlDialect dialect);

// The choices of a question as the database keeps them (a JSON array) and back.
std::string choices_text(const std::vector<std::string>& choices);
std::vector<std::string> choices_from_text(const std::string& text);

}  // namespace tw::classroom
