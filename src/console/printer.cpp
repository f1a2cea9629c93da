/*
 * Frames printed text into jobs on the sink and puts a line feed after each carriage return;
 * after_cr_ carries a CR that ends one write over to the next.
 */
#include "console/printer.h"

#include "console/errors.h"

namespace tw {

void PrinterPort::begin_job(const std::string& job_name) {
  if (in_job_) end_job();
  if (!sink_) raise_error(error_code::device_fault, "no printer");
  sink_->begin_job(job_name);
  in_job_ = true;
}

void PrinterPort::end_job() {
  if (!in_job_) return;
  // Both flags are cleared before the sink is called, so a sink that throws leaves the port
  // outside the job.
  in_job_ = false;
  const bool needs_lf = after_cr_;
  after_cr_ = false;
  if (needs_lf) sink_->write("\n");
  sink_->end_job();
}

void PrinterPort::abort_job() {
  if (!in_job_) return;
  in_job_ = false;
  after_cr_ = false;
  sink_->abort_job();
}

void PrinterPort::write(std::string_view text, bool line_end) {
  if (!in_job_) begin_job("print");
  std::string bytes;
  bytes.reserve(text.size() + 4);
  for (char c : text) {
    if (after_cr_ && c != '\n') bytes.push_back('\n');
    bytes.push_back(c);
    after_cr_ = c == '\r';
  }
  if (line_end) {
    // "A\r" with line_end goes out as A CR LF CR LF: the lone CR gets its own line feed first.
    if (after_cr_) bytes.push_back('\n');
    bytes += "\r\n";
    after_cr_ = false;
  }
  sink_->write(bytes);
}

}  // namespace tw
