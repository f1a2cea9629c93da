/*
 * Cuts the text of a data source into trimmed lines that remember where they stood, and reads the
 * stricter line forms from those. The bar-separated and the true-or-false readers both take their
 * lines from read_source_lines, so comments, blanks and line numbers count alike in both. A line
 * of the wrong form throws BuildError beginning with its place.
 */
#include "source_lines.h"

#include <fstream>
#include <iterator>

#include "builders.h"

namespace tw::build {

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

std::vector<SourceLine> read_source_lines(std::string_view source, const std::string& source_name) {
  std::vector<SourceLine> lines;
  int number = 0;
  for (std::size_t start = 0; start < source.size();) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string line = trim(source.substr(start, end - start));
    start = end + 1;
    // Counted before the skip below, so comment and blank lines keep their numbers and a message
    // points at the real line.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    lines.push_back({line, source_name + ":" + std::to_string(number), number});
  }
  return lines;
}

std::vector<SourceLine> read_source_file_lines(const std::filesystem::path& path,
                                               const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError(path.string() + ": cannot read " + what);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return read_source_lines(text, path.string());
}

std::vector<std::string> split_bars(std::string_view text, std::size_t most) {
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    // With most = 3 the third field finds 2 + 1 < 3 false and takes the rest, bars and all.
    // Without a bar, bar - start is a huge count that substr cuts at the end of the text, so even
    // an empty text gives one (empty) field.
    const std::size_t bar = fields.size() + 1 < most ? text.find('|', start) : std::string::npos;
    fields.push_back(trim(text.substr(start, bar - start)));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

std::vector<BarLine> read_bar_lines(std::string_view source, const std::string& source_name,
                                    std::size_t least, std::size_t most, std::string_view format) {
  std::vector<BarLine> lines;
  for (const auto& [text, where, number] : read_source_lines(source, source_name)) {
    std::vector<std::string> fields = split_bars(text, most);
    if (fields.size() < least) throw BuildError(where + ": expected '" + std::string(format) + "'");
    lines.push_back({std::move(fields), where, number});
  }
  return lines;
}

bool is_source_id(std::string_view text) {
  return !text.empty() &&
         text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos;
}

bool is_printable_item_text(std::string_view text) {
  // A byte above 127 fails either way: it is negative where char is signed and over 126 where it
  // is not.
  for (const char ch : text)
    if (ch < 32 || ch > 126 || ch == '"') return false;
  return true;
}

std::vector<TrueFalseLine> read_true_false_lines(std::string_view source,
                                                 const std::string& source_name) {
  std::vector<TrueFalseLine> lines;
  for (const auto& [line, where, number] : read_source_lines(source, source_name)) {
    // The line is already trimmed, so "T " with nothing after it arrives as "T" and is refused; a
    // statement is never empty.
    if (line.size() < 2 || (line[0] != 'T' && line[0] != 'F') || line[1] != ' ')
      throw BuildError(where + ": a statement line is 'T ' or 'F ' and the statement");
    lines.push_back({line.substr(2), line[0] == 'T', where});
  }
  return lines;
}

}  // namespace tw::build
