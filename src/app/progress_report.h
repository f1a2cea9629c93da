#pragma once
// `tarnwick --progress` and `--progress-csv FILE`: the summary of YOUR PROGRESS as text on standard
// output, and one line an item in a CSV file, read from the home's record of answers without
// starting a frontend.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tw {

struct ProgressRequest {
  bool summary = false;    // --progress
  std::string csv_file;    // --progress-csv FILE; empty for none
  std::int64_t today = 0;  // the calendar day
  std::optional<std::int64_t> exam_day;
};

// Writes what was asked for; a damaged record is set aside and told on `notices`. Throws
// std::runtime_error with a clear message for a home that cannot be written or a CSV file that
// cannot be.
void report_progress(const std::filesystem::path& home, const ProgressRequest& request,
                     std::ostream& out, std::ostream& notices);

}  // namespace tw
