/*
 * Replays a finished layout to the printer and supplies the padding, centring and wrapping that
 * layouts are built with.
 */
#include "printing/printout.h"

#include "console/console.h"
#include "console/errors.h"
#include "toolkit/wrap_text.h"

namespace tw {

void Printout::send(Console& console, const std::string& job_name) const {
  console.printer().begin_job(job_name);
  // The writes go out in the order they were added; an error raised here skips end_job.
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
  // Plain division would round towards zero: 83 characters leave -3 spare, which must give -2, not
  // -1.
  return spare >= 0 ? spare / 2 : -((1 - spare) / 2);  // rounded down, also when negative
}

std::vector<std::string> printed_lines(std::string text, int width,
                                       std::string_view before_each_split) {
  return wrap_text(std::move(text), width, max_printed_lines, before_each_split);
}

}  // namespace tw
