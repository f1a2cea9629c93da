#pragma once
// The line-by-line sources under data/: blanks at either end of a line do not count, and blank
// lines and lines starting with "#" are comments.

#include <cstdint>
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

// ---- bar-separated lines: "a | b | c"

// The fields of `text` between its bars, each trimmed; at most `most` of them, the last holding
// the rest of the text, bars and all ("a | b | c | d" in at most 3 is "a", "b", "c | d").
std::vector<std::string> split_bars(std::string_view text, std::size_t most = SIZE_MAX);

struct BarLine {
  std::vector<std::string> fields;  // trimmed
  std::string where;                // "source name:line number"
  int number = 0;
};

// The lines of `source` that are neither blank nor comments (as read_source_lines), split with
// split_bars into at most `most` fields. A line of fewer than `least` fields throws BuildError
// "where: expected 'format'".
std::vector<BarLine> read_bar_lines(std::string_view source, const std::string& source_name,
                                    std::size_t least, std::size_t most, std::string_view format);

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
