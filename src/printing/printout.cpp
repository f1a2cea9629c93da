#include "printing/printout.h"

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/menu.h"

namespace tw {

void Printout::send(Console& console, const std::string& job_name) const {
  console.printer().begin_job(job_name);
  for (const Write& write : writes_) console.printer_write(write.bytes, write.line_end);
  console.printer().end_job();
}

std::string blanks(int count) {
  if (count < 0)
    raise_error(error_code::illegal_function_call, "a text too long for the printed line");
  return std::string(static_cast<std::size_t>(count), ' ');
}

int centring_offset(std::string_view text) {
  const int spare = 80 - static_cast<int>(text.size());
  return spare >= 0 ? spare / 2 : -((1 - spare) / 2);  // rounded down, also when negative
}

std::vector<std::string> printed_lines(std::string text, int width,
                                       std::string_view before_each_split) {
  std::vector<std::string> lines;
  do {
    // A word that cannot fit beside the prefix would never be used up.
    if (static_cast<int>(lines.size()) == max_printed_lines)
      raise_error(error_code::subscript_out_of_range,
                  "a text wraps into more than " + std::to_string(max_printed_lines) +
                      " printed lines");
    std::string line = std::string(before_each_split) + text;
    std::string rest;
    split_line(line, rest, width);
    lines.push_back(std::move(line));
    text = std::move(rest);
  } while (!text.empty());
  return lines;
}

}  // namespace tw
