#pragma once
// The line-by-line sources under data/: blanks at either end of a line do not count, and blank
// lines and lines starting with "#" are comments.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::build {

// `text` without the blanks, tabs and carriage returns at its ends.
std::string trim(std::string_view text);

struct SourceLine {
  std::string text;   // trimmed
  std::string where;  // "source name:line number"
  int number = 0;     // the line number, from 1
};

// The lines of `source` that are neither blank nor comments, trimmed, each with its place.
std::vector<SourceLine> read_source_lines(std::string_view source, const std::string& source_name);
// The same of a file; throws BuildError "path: cannot read `what`" when it cannot be read.
std::vector<SourceLine> read_source_file_lines(const std::filesystem::path& path,
                                               const std::string& what);

// Whether `text` is an id of the sources (a quotation's, a scene's): lower-case letters, digits
// and '-', at least one.
bool is_source_id(std::string_view text);

// Whether `text` can be an item string that the screens show as it is: printable ASCII (32-126)
// and no double quote, which would end the string.
bool is_printable_item_text(std::string_view text);

// A line of a true-or-false source: "T " or "F ", then the statement.
struct TrueFalseLine {
  std::string text;  // the statement
  bool is_true = false;
  std::string where;
};

// The statement lines of `source`; throws BuildError "where: a statement line is 'T ' or 'F ' and
// the statement" for any other line.
std::vector<TrueFalseLine> read_true_false_lines(std::string_view source,
                                                 const std::string& source_name);

}  // namespace tw::build
